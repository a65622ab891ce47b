// SPDX-License-Identifier: MIT
// A label that never loses a text to its size: a text that does not fit at the preferred
// font is drawn in a smaller size of that font, just small enough, down to 6 pt. The text
// itself stays whole (no eliding); font() is always the font the label draws with. Only a
// text too wide even at 6 pt is cut, at the label's edge, each of its lines on one line.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr double kSmallestPointSize = 6.0;
    // Sizes tried between the preferred one and the smallest.
    static constexpr double kPointStep = 0.25;

    explicit FittingLabel(QWidget *parent = nullptr);

    // The font for texts that fit; the label shrinks from it.
    void setPreferredFont(const QFont &font);
    QFont preferredFont() const { return preferred_; }

    // Replaces the text and chooses the font for it. Hides QLabel::setText, which would
    // keep the previous text's font.
    void setText(const QString &text);

    // True when every line of `text` fits on one line of the label at `font`, and all
    // lines fit its height.
    bool Fits(const QString &text, const QFont &font) const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refit();
    // Where QLabel lays out its text: the contents less margin and indent.
    QRect TextRect(const QFont &font) const;

    QFont preferred_;
    // Word wrap is off while a text does not fit even at the smallest size.
    bool oneLine_ = false;
    bool wrapBeforeOneLine_ = false;
};
