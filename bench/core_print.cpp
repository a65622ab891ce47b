// SPDX-License-Identifier: MIT
// The yardstick for bench/cli.sh: a bare Qt Core program that prints one line.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    std::puts("Luna llena");
    return 0;
}
