#pragma once
// Font sizes that fit a control: the measuring helpers and the fitting routine shared
// by the main window, the tool window and the zero-point window.

#include "core/TextMeasure.h"

#include <QHash>
#include <QString>

#include <optional>

namespace sorvana {

// Bounds of every fitted size. Counting up stops at the largest (a measure whose text
// never outgrows the control cannot make the search run on); counting down stops at
// the smallest, as a font cannot have 0 points or less.
inline constexpr int kLargestFontSize = 1000;
inline constexpr int kSmallestFontSize = 1;
// Counting up starts here; a control too small even for the next size gets this one.
inline constexpr int kFitStartSize = 9;

// Answers each question once and repeats the answer after that: for a measure whose
// answers never change, such as the toolkit's metrics on a scratch image, where every
// new size means creating a font. Held for a window's life, it makes every layout after
// the first one cheap.
class RememberingTextMeasure : public TextMeasure {
public:
    explicit RememberingTextMeasure(TextMeasure& inner) : inner_(inner) {}
    int textHeight(const FontSpec& font, int pointSize) override;
    int textWidth(const QString& text, const FontSpec& font, int pointSize) override;

    struct Question {
        QString family;
        bool bold = false;
        bool italic = false;
        int pointSize = 0;
        QString text;  // empty for a height
        bool operator==(const Question&) const = default;
    };

private:
    TextMeasure& inner_;
    QHash<Question, int> heights_;
    QHash<Question, int> widths_;
};

size_t qHash(const RememberingTextMeasure::Question& q, size_t seed = 0);

// Pixel height of "-888.888" in `font` at `size` points.
int TextHeightAtSize(TextMeasure& measure, const FontSpec& font, int size);
// Pixel width of `text` in `font` at `size` points.
int TextWidthAtSize(TextMeasure& measure, const QString& text, const FontSpec& font, int size);

// Counting up from 9: the last size before heightFactor x text height exceeds
// maxHeight (9 when already the next size does, at most kLargestFontSize).
int LargestSizeWithinHeight(TextMeasure& measure, const FontSpec& font, int maxHeight,
                            int heightFactor = 1);

// The largest size whose text height (times heightFactor, for a control holding that
// many lines) fits the control's height, then lowered until `sample` fits its width
// (not below kSmallestFontSize), then raised to `minimum` when one is given.
// Counting down from `startSize` until `sample` is no wider than maxWidth (not below
// kSmallestFontSize).
int LargestSizeWithinWidth(TextMeasure& measure, const FontSpec& font, const QString& sample, int maxWidth,
                           int startSize);

int FitFontSize(TextMeasure& measure, int controlWidth, int controlHeight, const FontSpec& font,
                const QString& sample, int heightFactor = 1,
                std::optional<int> minimum = std::nullopt);

}  // namespace sorvana
