// SPDX-License-Identifier: MIT
// The window's labels as text a screen reader can walk through: line by line, word by word,
// character by character, instead of one long name. Qt's interface for labels offers only
// the name.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace LabelAccessible {

// The interface for a FittingLabel, for the accessibility factory: nullptr for any other
// object. `className` is the class Qt asks for. Its name stays the label's text; the text
// interface gives the same text with plain line breaks.
QAccessibleInterface *TextLabelInterface(const QString &className, QObject *object);

} // namespace LabelAccessible
