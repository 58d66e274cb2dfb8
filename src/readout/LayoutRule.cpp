#include "readout/LayoutRule.h"

#include "readout/AxisDisplay.h"
#include "core/FontFit.h"
#include "core/NumberText.h"

#include <algorithm>

namespace sorvana {

namespace {
// The widest text the clock panel shows: a blank, the date, two blanks, the time.
const QString kClockSample = QStringLiteral(" 88.88.8888  88:88:88 ");
}

namespace {

// Client sizes beyond any screen are held here, so that sums of places stay in range.
constexpr int kMaxClientExtent = 1 << 24;
constexpr int kMinimumReadableSize = 9;

constexpr const auto& kAxes = kAxisControls;
const AxisControls& kX = kAxes[0];

QString nameOf(const char* name)
{
    return QString::fromLatin1(name);
}

int nearest(double value)
{
    constexpr long long limit = 1LL << 28;
    return static_cast<int>(std::clamp(nearestEven(value), -limit, limit));
}

double scale(int current, int design)
{
    return design > 0 ? static_cast<double>(current) / design : 1.0;
}

// One run of the rule over a working copy of the geometry. Every write records the
// control, so the result names exactly the controls the rule placed.
class LayoutRun {
public:
    LayoutRun(const LayoutRequest& request, const DesignLayout& design, TextMeasure& measure)
        : request_(request),
          d_(design),
          measure_(measure),
          W_(std::clamp(request.client.width(), 0, kMaxClientExtent)),
          H_(std::clamp(request.client.height(), 0, kMaxClientExtent)),
          sx_(scale(W_, design.client.width())),
          sy_(scale(H_, design.client.height())),
          table_(request.geometry)
    {
    }

    LayoutResult run()
    {
        placeToolSelection();
        placeZeroPointSelection();
        placeNotesAndGroupColumn();
        placeStatusBar();
        placeAxisBlocks();
        placeButtonRowOfX();
        placeDigitPanelOfX();
        copyRowsToYAndZ();
        sizeRenameEdits();
        sizeValueBoxes();
        placeLetters();
        fitDigits();
        applyDigitFonts();
        fitButtonFont();
        widenPresetEntries();
        fitNumberSelectorFont();
        alignGroupsWithPanels();
        placeBAxisWindow();
        fitGroupFont();
        fitStatusBarFont();
        fitNoteFont();
        return std::move(result_);
    }

private:
    QRect get(const char* name) const { return table_.value(nameOf(name)); }
    int left(const char* name) const { return get(name).left(); }
    int top(const char* name) const { return get(name).top(); }
    int width(const char* name) const { return get(name).width(); }
    int height(const char* name) const { return get(name).height(); }

    // Every write goes to the working table and to the result.
    void put(const char* name, const QRect& r)
    {
        table_.insert(nameOf(name), r);
        result_.geometry.insert(nameOf(name), r);
    }
    void setLeft(const char* name, int v) { put(name, get(name).translated(v - left(name), 0)); }
    void setTop(const char* name, int v) { put(name, get(name).translated(0, v - top(name))); }
    void setWidth(const char* name, int v)
    {
        put(name, QRect(get(name).topLeft(), QSize(std::max(v, 0), height(name))));
    }
    void setHeight(const char* name, int v)
    {
        put(name, QRect(get(name).topLeft(), QSize(width(name), std::max(v, 0))));
    }

    void setFont(const char* name, int size) { result_.fontSizes.insert(nameOf(name), size); }

    int scaledX(int designSize) const { return nearest(designSize * sx_); }
    int scaledY(int designSize) const { return nearest(designSize * sy_); }

    // Number and up-down of the tool at the right edge, "T" left of them, all as high
    // as the "T"; the tool's file label and note under them.
    void placeToolSelection()
    {
        setWidth("UpDown1", scaledX(d_.upDown1Width));
        setLeft("UpDown1", W_ - width("UpDown1") - 10);
        setWidth("Werkzeug_Nr", scaledX(d_.werkzeugNrWidth));
        setLeft("Werkzeug_Nr", left("UpDown1") - width("Werkzeug_Nr"));
        setWidth("Label_T", scaledX(d_.labelT.width()));
        setLeft("Label_T", left("Werkzeug_Nr") - width("Label_T"));
        setHeight("Label_T", scaledY(d_.labelT.height()));
        for (const char* name : {"Werkzeug_Nr", "UpDown1", "Label_N", "Nullpunkt_NR", "UpDown2"})
            setHeight(name, height("Label_T"));
        setTop("ToolDatei", top("UpDown1") + height("UpDown1") + 5);
        setTop("MemTool", top("ToolDatei") + height("ToolDatei") + 5);
        setHeight("MemTool", scaledY(d_.memTool.height()));
    }

    // The zero-point selection 20 under the tool note, its file label and note under it.
    void placeZeroPointSelection()
    {
        setTop("Label_N", top("MemTool") + height("MemTool") + 20);
        setTop("Nullpunkt_NR", top("Label_N"));
        setTop("UpDown2", top("Label_N"));
        setTop("NullpDatei", top("UpDown2") + height("UpDown2") + 5);
        setHeight("MemNullpunkt", height("MemTool"));
        setTop("MemNullpunkt", top("NullpDatei") + height("NullpDatei") + 5);
    }

    // Notes and file labels in one column at the right edge; the compensation groups
    // left of it; the axis blocks fill what is left. The zero-point selectors line up
    // with the tool selectors.
    void placeNotesAndGroupColumn()
    {
        setWidth("MemTool", scaledX(d_.memTool.width()));
        setLeft("MemTool", W_ - width("MemTool") - 10);
        setWidth("MemNullpunkt", width("MemTool"));
        for (const char* name : {"MemNullpunkt", "ToolDatei", "NullpDatei"})
            setLeft(name, left("MemTool"));
        setWidth("RadioGroup1", scaledX(d_.radioGroup1Width));
        setLeft("RadioGroup1", left("MemTool") - width("RadioGroup1") - 10);
        setWidth("Anzeige_x", left("RadioGroup1") - 10);

        setWidth("UpDown2", width("UpDown1"));
        setLeft("UpDown2", left("UpDown1"));
        setWidth("Nullpunkt_NR", width("Werkzeug_Nr"));
        setLeft("Nullpunkt_NR", left("Werkzeug_Nr"));
        setWidth("Label_N", width("Label_T"));
        setLeft("Label_N", left("Label_T"));
        for (const char* name : {"RadioGroup2", "RadioGroup3"}) {
            setWidth(name, width("RadioGroup1"));
            setLeft(name, left("RadioGroup1"));
        }
        setWidth("Anzeige_y", width("Anzeige_x"));
        setWidth("Anzeige_z", width("Anzeige_x"));
    }

    // The status bar keeps to the bottom of the client area across its whole width.
    void placeStatusBar()
    {
        const int h = std::max(scaledY(d_.statusBarHeight), 0);
        put("StatusBar1", QRect(0, H_ - h, W_, h));
        result_.statusPanelWidth = std::max(scaledX(d_.statusPanelWidth), 0);
    }

    // Three blocks, each a third of the client above the status bar less 10, 5 apart.
    void placeAxisBlocks()
    {
        const int blockHeight = std::max(nearest((H_ - height("StatusBar1")) / 3.0) - 10, 0);
        for (const AxisControls& axis : kAxes)
            setHeight(axis.block, blockHeight);
        setTop("Anzeige_y", blockHeight + 5);
        setTop("Anzeige_z", 2 * blockHeight + 10);
    }

    // Error bar 5 above the block's bottom, the buttons 5 above it: "CE" and the preset
    // entry to the right of the axis button, "Ref", "Nullen" and "Setzen" from the right.
    void placeButtonRowOfX()
    {
        setTop(kX.errorBar, height(kX.block) - height(kX.errorBar) - 5);
        setWidth(kX.errorBar, width(kX.block) - 20);

        setHeight(kX.axisButton, scaledY(d_.buttonX.height()));
        setTop(kX.axisButton, top(kX.errorBar) - height(kX.axisButton) - 5);
        setWidth(kX.axisButton, scaledX(d_.buttonX.width()));

        placeInButtonRow(kX.clear, d_.clearWidth);
        setLeft(kX.clear, nearest(left(kX.axisButton) + width(kX.axisButton) + 10 * sx_));
        placeInButtonRow(kX.reference, d_.referenceWidth);
        setLeft(kX.reference, width(kX.block) - width(kX.reference) - 10);
        placeInButtonRow(kX.zero, d_.nullenWidth);
        setLeft(kX.zero, nearest(left(kX.reference) - width(kX.zero) - 10 * sx_));
        placeInButtonRow(kX.preset, d_.setzenWidth);
        setLeft(kX.preset, nearest(left(kX.zero) - width(kX.preset) - 10 * sx_));

        setTop(kX.presetEntry, top(kX.axisButton));
        setHeight(kX.presetEntry, height(kX.axisButton));
        setLeft(kX.presetEntry, nearest(left(kX.clear) + width(kX.clear) + 10 * sx_));
    }

    void placeInButtonRow(const char* name, int designWidth)
    {
        setTop(name, top(kX.axisButton));
        setHeight(name, height(kX.axisButton));
        setWidth(name, scaledX(designWidth));
    }

    // The digit panel reaches from its inset down to 5 above the buttons.
    void placeDigitPanelOfX()
    {
        setHeight(kX.panel, top(kX.axisButton) - left(kX.panel) - 5);
        setWidth(kX.panel, width(kX.errorBar));
    }

    void copyRowsToYAndZ()
    {
        for (std::size_t i = 1; i < kAxes.size(); ++i) {
            const AxisControls& axis = kAxes[i];
            setTop(axis.errorBar, top(kX.errorBar));
            setWidth(axis.errorBar, width(kX.errorBar));
            setWidth(axis.axisButton, width(kX.axisButton));
            const std::array<std::pair<const char*, const char*>, 6> twins{{
                {axis.axisButton, kX.axisButton},
                {axis.clear, kX.clear},
                {axis.presetEntry, kX.presetEntry},
                {axis.preset, kX.preset},
                {axis.zero, kX.zero},
                {axis.reference, kX.reference},
            }};
            for (const auto& [name, twin] : twins) {
                setTop(name, top(kX.axisButton));
                setHeight(name, height(kX.axisButton));
                setLeft(name, left(twin));
                if (name != axis.presetEntry)
                    setWidth(name, width(twin));
            }
            setHeight(axis.panel, height(kX.panel));
            setWidth(axis.panel, width(kX.panel));
        }
    }

    void sizeRenameEdits()
    {
        const int w = nearest(d_.renameWidth * sx_ + 10 * sx_);
        for (const AxisControls& axis : kAxes) {
            setWidth(axis.rename, w);
            setHeight(axis.rename, height(kX.panel) - 10);
        }
    }

    void sizeValueBoxes()
    {
        for (const AxisControls& axis : kAxes) {
            setHeight(axis.valueBox, height(kX.panel) - 3);
            setTop(axis.valueBox, 0);
        }
    }

    // Each letter as high as the panel and as wide as the axis's name in the largest
    // digits the panel's height allows: its room depends on the name alone, so the digits
    // beside it keep their size whatever the letter shows.
    void placeLetters()
    {
        tallestDigits_ = LargestSizeWithinHeight(measure_, request_.fonts.digits, height(kX.panel));
        for (int i = 0; i < 3; ++i) {
            const QString& name = request_.letters[i].name;
            const int room = TextWidthAtSize(measure_, name.isEmpty() ? QStringLiteral("W") : name,
                                             request_.fonts.digits, tallestDigits_) + 4;
            const char* letter = kAxes[i].letter;
            put(letter, QRect(left(letter), 0, room, height(kX.panel)));
        }
    }

    // The digits as tall as the panel allows, then smaller until the sample, the axis
    // letter and 60 pixels fit the panel's width. All three axes are measured on the X
    // panel and letter; they differ only in the sample.
    void fitDigits()
    {
        const int panelWidth = width(kX.panel);
        for (int i = 0; i < 3; ++i) {
            const QString sample = valueSample(request_.errorShown[i]);
            result_.valueFontSize[i] = LargestSizeWithinWidth(measure_, request_.fonts.digits, sample,
                                                              panelWidth - width(kX.letter) - 60, tallestDigits_);
        }
    }

    // Rename edit and digits in the axis's size; the value box from 15 right of the letter
    // to 5 before the panel's right edge.
    void applyDigitFonts()
    {
        for (int i = 0; i < 3; ++i) {
            const AxisControls& axis = kAxes[i];
            for (const char* name : {axis.rename, axis.valueBox})
                setFont(name, result_.valueFontSize[i]);
            setLeft(axis.valueBox, width(axis.letter) + 15);
            setWidth(axis.valueBox, width(axis.panel) - width(axis.letter) - 20);
            fitLetter(i);
        }
    }

    // The letter in the digits' size. The arrow of a distance to go takes its room from
    // the letter: "X→" as large as fits the letter's room, on the digits' line.
    void fitLetter(int i)
    {
        const char* letter = kAxes[i].letter;
        const FontSpec& font = request_.fonts.digits;
        const int digits = result_.valueFontSize[i];
        const int size = LargestSizeWithinWidth(measure_, font, letterText(request_.letters[i]), width(letter) - 4, digits);
        setFont(letter, size);
        const int drop = std::max(TextHeightAtSize(measure_, font, digits) - TextHeightAtSize(measure_, font, size), 0);
        if (drop > 0)
            put(letter, QRect(left(letter), drop, width(letter), std::max(height(letter) - drop, 0)));
    }

    void fitButtonFont()
    {
        const int size = FitFontSize(measure_, width(kX.reference), height(kX.reference),
                                     request_.fonts.buttons, QStringLiteral(" Ref anfahren "), 1,
                                     kMinimumReadableSize);
        for (const AxisControls& axis : kAxes) {
            for (const char* name : {axis.axisButton, axis.clear, axis.presetEntry, axis.preset,
                                     axis.zero, axis.reference})
                setFont(name, size);
        }
    }

    // The preset entry reaches to 10 before "Setzen".
    void widenPresetEntries()
    {
        const int w = nearest(left(kX.preset) - left(kX.presetEntry) - 10 * sx_);
        for (const AxisControls& axis : kAxes)
            setWidth(axis.presetEntry, w);
    }

    void fitNumberSelectorFont()
    {
        const int size = FitFontSize(measure_, width("Werkzeug_Nr"), height("Werkzeug_Nr"),
                                     request_.fonts.selectors, QStringLiteral("10"), 1,
                                     kMinimumReadableSize);
        for (const char* name : {"Werkzeug_Nr", "Label_T", "Label_N", "Nullpunkt_NR"})
            setFont(name, size);
    }

    // Each compensation group beside its axis's digit panel, as high as the panel.
    void alignGroupsWithPanels()
    {
        for (const AxisControls& axis : kAxes)
            setHeight(axis.group, height(kX.panel));
        setTop("RadioGroup2", top("Anzeige_y") + top("PanelY"));
        setTop("RadioGroup3", top("Anzeige_z") + top("PanelZ"));
    }

    // The B-axis window's client area starts where the Z compensation group starts.
    void placeBAxisWindow()
    {
        if (request_.closing)
            return;
        result_.bWindowTopLeft = QPoint(request_.bWindowFrame.width() + left("RadioGroup3"),
                                        request_.bWindowFrame.height() + top("RadioGroup3"));
    }

    // Caption and three items high; no lower bound.
    void fitGroupFont()
    {
        const int size = FitFontSize(measure_, width("RadioGroup1"), height("RadioGroup1"),
                                     request_.fonts.groups,
                                     QStringLiteral(" Längenkorrektur Aus      "), 4);
        for (const AxisControls& axis : kAxes)
            setFont(axis.group, size);
    }

    // As large as the bar's height allows, and small enough that the date and time fit
    // beside the first panel, so the clock is never cut off; at least 9.
    void fitStatusBarFont()
    {
        const int tallest = LargestSizeWithinHeight(measure_, request_.fonts.statusBar, height("StatusBar1"));
        const int size = LargestSizeWithinWidth(measure_, request_.fonts.statusBar, kClockSample,
                                                W_ - result_.statusPanelWidth, tallest);
        setFont("StatusBar1", std::max(size, kMinimumReadableSize));
    }

    // The file names and notes under "T" and "N" grow with the window's height like the
    // controls around them (their design size in the design window).
    void fitNoteFont()
    {
        for (const char* name : {"ToolDatei", "NullpDatei", "MemTool", "MemNullpunkt"})
            setFont(name, std::max(nearest(designFontSize(nameOf(name)) * sy_), kMinimumReadableSize));
    }

    const LayoutRequest& request_;
    const DesignLayout& d_;
    RememberingTextMeasure measure_;  // sizes repeat across the fits of one run
    const int W_;
    const int H_;
    const double sx_;
    const double sy_;
    GeometryTable table_;
    LayoutResult result_;
    int tallestDigits_ = kSmallestFontSize;  // the largest digits the panel's height allows
};

}  // namespace

DesignLayout makeDesignLayout(const GeometryTable& design, QSize client, int statusPanelWidth)
{
    DesignLayout d;
    d.client = client;
    d.upDown1Width = design.value(QStringLiteral("UpDown1")).width();
    d.werkzeugNrWidth = design.value(QStringLiteral("Werkzeug_Nr")).width();
    d.labelT = design.value(QStringLiteral("Label_T")).size();
    d.memTool = design.value(QStringLiteral("MemTool")).size();
    d.radioGroup1Width = design.value(QStringLiteral("RadioGroup1")).width();
    d.statusBarHeight = design.value(QStringLiteral("StatusBar1")).height();
    d.statusPanelWidth = statusPanelWidth;
    d.buttonX = design.value(QStringLiteral("ButtonX")).size();
    d.clearWidth = design.value(QStringLiteral("Nulpunktx_loeschen")).width();
    d.setzenWidth = design.value(QStringLiteral("Setzen")).width();
    d.nullenWidth = design.value(QStringLiteral("Zaehlerx_Nullen")).width();
    d.referenceWidth = design.value(QStringLiteral("Referenzpunkt_X")).width();
    d.renameWidth = design.value(QStringLiteral("x_umbenennen")).width();
    return d;
}

FontSpec arialBold()
{
    FontSpec f;
    f.family = QStringLiteral("Arial");
    f.bold = true;
    return f;
}

QString letterText(const AxisLetter& letter)
{
    return letter.distanceToGo ? letter.name + QStringLiteral("\u2192") : letter.name;
}

QString valueSample(bool errorShown)
{
    return errorShown ? longestLinearErrorText() : QStringLiteral("-8888,888");
}

LayoutResult FormResize(const LayoutRequest& request, const DesignLayout& design,
                        TextMeasure& measure)
{
    return LayoutRun(request, design, measure).run();
}

}  // namespace sorvana
