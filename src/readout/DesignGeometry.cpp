#include "readout/DesignGeometry.h"

#include <array>

namespace sorvana {

namespace {

// Font sizes as designed. The digits, buttons, number selectors, groups and status bar
// have the sizes the layout rule gives at the design size with Arial's metrics, so the
// window looks the same before and after its first layout.
constexpr int kDigits = 49;
constexpr int kButtons = 10;
constexpr int kSelectors = 44;
constexpr int kGroups = 10;
constexpr int kStatus = 13;
constexpr int kText = 10;  // block and digit panels, file labels, notes, up-downs, empty labels

// Each axis block is one third of the client above the status bar, less 10. Inside it:
// the digit panel 8 in from the left and top, the button row 5 under the panel, the
// error bar 5 under the buttons and 5 above the block's bottom. The compensation group
// stands beside the block at the digit panel's height.
constexpr auto kControls = std::to_array<DesignControl>({
    {"Anzeige_x", "", QRect(0, 0, 429, 158), kText},
    {"PanelX", "Anzeige_x", QRect(8, 8, 409, 85), kText},
    {"Anzeige1X", "PanelX", QRect(8, 0, 49, 82), kDigits},
    {"PaintBox1", "PanelX", QRect(64, 0, 340, 82), kDigits},
    {"x_umbenennen", "PanelX", QRect(4, 5, 73, 75), kDigits},
    {"Label12", "PanelX", QRect(404, 0, 5, 85), kText},
    {"ButtonX", "Anzeige_x", QRect(8, 98, 17, 25), kButtons},
    {"Nulpunktx_loeschen", "Anzeige_x", QRect(35, 98, 57, 25), kButtons},
    {"Setzen_X", "Anzeige_x", QRect(102, 98, 68, 25), kButtons},
    {"Setzen", "Anzeige_x", QRect(180, 98, 64, 25), kButtons},
    {"Zaehlerx_Nullen", "Anzeige_x", QRect(254, 98, 66, 25), kButtons},
    {"Referenzpunkt_X", "Anzeige_x", QRect(330, 98, 89, 25), kButtons},
    {"Fehler1", "Anzeige_x", QRect(8, 128, 409, 25), kText},
    {"RadioGroup1", "", QRect(439, 8, 173, 85), kGroups},

    {"Anzeige_y", "", QRect(0, 163, 429, 158), kText},
    {"PanelY", "Anzeige_y", QRect(8, 8, 409, 85), kText},
    {"Anzeige2Y", "PanelY", QRect(8, 0, 49, 82), kDigits},
    {"PaintBox2", "PanelY", QRect(64, 0, 340, 82), kDigits},
    {"y_umbenennen", "PanelY", QRect(4, 5, 73, 75), kDigits},
    {"Label16", "PanelY", QRect(404, 0, 5, 85), kText},
    {"ButtonY", "Anzeige_y", QRect(8, 98, 17, 25), kButtons},
    {"Nulpunkty_loeschen", "Anzeige_y", QRect(35, 98, 57, 25), kButtons},
    {"Setzen_y", "Anzeige_y", QRect(102, 98, 68, 25), kButtons},
    {"SetzenY", "Anzeige_y", QRect(180, 98, 64, 25), kButtons},
    {"Zaehlery_Nullen", "Anzeige_y", QRect(254, 98, 66, 25), kButtons},
    {"Referenzpunkt_y", "Anzeige_y", QRect(330, 98, 89, 25), kButtons},
    {"Fehler2", "Anzeige_y", QRect(8, 128, 409, 25), kText},
    {"RadioGroup2", "", QRect(439, 171, 173, 85), kGroups},

    {"Anzeige_z", "", QRect(0, 326, 429, 158), kText},
    {"PanelZ", "Anzeige_z", QRect(8, 8, 409, 85), kText},
    {"Anzeige3Z", "PanelZ", QRect(8, 0, 49, 82), kDigits},
    {"PaintBox3", "PanelZ", QRect(64, 0, 340, 82), kDigits},
    {"z_umbenennen", "PanelZ", QRect(4, 5, 73, 75), kDigits},
    {"Label20", "PanelZ", QRect(404, 0, 5, 85), kText},
    {"ButtonZ", "Anzeige_z", QRect(8, 98, 17, 25), kButtons},
    {"Nulpunktz_loeschen", "Anzeige_z", QRect(35, 98, 57, 25), kButtons},
    {"Setzen_Z", "Anzeige_z", QRect(102, 98, 68, 25), kButtons},
    {"SetzenZ", "Anzeige_z", QRect(180, 98, 64, 25), kButtons},
    {"Zaehlerz_Nullen", "Anzeige_z", QRect(254, 98, 66, 25), kButtons},
    {"Referenzpunkt_z", "Anzeige_z", QRect(330, 98, 89, 25), kButtons},
    {"Fehler3", "Anzeige_z", QRect(8, 128, 409, 25), kText},
    {"RadioGroup3", "", QRect(439, 334, 173, 85), kGroups},

    // Tool selection at the right edge: "T", number, up-down; file label and note under it.
    {"Label_T", "", QRect(652, 8, 41, 75), kSelectors},
    {"Werkzeug_Nr", "", QRect(693, 8, 66, 75), kSelectors},
    {"UpDown1", "", QRect(759, 8, 23, 75), kText},
    {"ToolDatei", "", QRect(622, 88, 160, 21), kText},
    {"MemTool", "", QRect(622, 114, 160, 127), kText},

    // Zero-point selection, 20 under the tool note, laid out alike.
    {"Label_N", "", QRect(652, 261, 41, 75), kSelectors},
    {"Nullpunkt_NR", "", QRect(693, 261, 66, 75), kSelectors},
    {"UpDown2", "", QRect(759, 261, 23, 75), kText},
    {"NullpDatei", "", QRect(622, 341, 160, 21), kText},
    {"MemNullpunkt", "", QRect(622, 367, 160, 127), kText},

    {"StatusBar1", "", QRect(0, 504, 792, 29), kStatus},
});

const DesignControl* findControl(const QString& name)
{
    for (const DesignControl& c : kControls) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

}  // namespace

std::span<const DesignControl> designControls()
{
    return kControls;
}

GeometryTable designGeometry()
{
    GeometryTable table;
    table.reserve(static_cast<qsizetype>(kControls.size()));
    for (const DesignControl& c : kControls)
        table.insert(QString::fromLatin1(c.name), c.rect);
    return table;
}

int designFontSize(const QString& name)
{
    const DesignControl* c = findControl(name);
    return c ? c->fontSize : 0;
}

QString designParentOf(const QString& name)
{
    const DesignControl* c = findControl(name);
    return c ? QString::fromLatin1(c->parent) : QString();
}

}  // namespace sorvana
