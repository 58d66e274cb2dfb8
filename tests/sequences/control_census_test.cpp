// The census of the operator's controls: every button, menu item, check and radio box,
// entry and list of the program's windows, found by object name in the real windows the
// bench builds, is driven by a command of the operator sequences (each command declares
// what it drives, Drives in Step.h), or named below as left out with its reason, or as not
// yet commanded. A control in none of these fails the test: a new window cannot land
// without its commands.

#include "AxisCommands.h"
#include "GuideCommands.h"
#include "TableCommands.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace sorvana::sequences {
namespace {

bool isControl(const QObject* o)
{
    if (const auto* action = qobject_cast<const QAction*>(o))
        return !action->isSeparator() && action->menu() == nullptr;
    if (qobject_cast<const QAbstractItemView*>(o) != nullptr && o->parent() != nullptr && qobject_cast<const QComboBox*>(o->parent()->parent()) != nullptr)
        return false;  // a combo box's list: the combo box counts
    if (const auto* line = qobject_cast<const QLineEdit*>(o))
        return qobject_cast<const QComboBox*>(line->parent()) == nullptr && qobject_cast<const QAbstractSpinBox*>(line->parent()) == nullptr;
    return qobject_cast<const QAbstractButton*>(o) != nullptr || qobject_cast<const QComboBox*>(o) != nullptr
           || qobject_cast<const QAbstractSpinBox*>(o) != nullptr || qobject_cast<const QPlainTextEdit*>(o) != nullptr
           || qobject_cast<const QTextEdit*>(o) != nullptr || qobject_cast<const QAbstractItemView*>(o) != nullptr;
}

// Every control of every window of the program, by key; unnamed ones under "…/<Klasse>".
std::set<QString> programControls()
{
    std::set<QString> out;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(window) != nullptr)
            continue;  // a menu's items count with the window whose menu bar holds them
        for (QObject* o : window->findChildren<QObject*>()) {
            if (!isControl(o) || o->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            out.insert(o->objectName().isEmpty() ? controlKey(o) + QLatin1Char('<') + QLatin1String(o->metaObject()->className()) + QLatin1Char('>')
                                                 : controlKey(o));
        }
    }
    return out;
}

// Controls no command drives, and why.
const std::map<QString, const char*> kLeftOut = {
    {QStringLiteral("Info/info_ok"), "Info: shows texts only"},
    {QStringLiteral("Anzeige_1/Info1"), "Info: shows texts only"},
    {QStringLiteral("Anzeige_1/Hilfe1"), "the help viewer shows pages only"},
    {QStringLiteral("Anzeige_1/Ende1"), "ends the program: the restart step ends it"},
    {QStringLiteral("Anzeige_1/MemTool"), "read only: the note of the tool in force"},
    {QStringLiteral("Anzeige_1/MemNullpunkt"), "read only: the note of the zero point in force"},
    {QStringLiteral("Serielle_Schnittstelle_oeffnen/ComboBoxCom"), "the serial port: the bench's unit is the USB one"},
    {QStringLiteral("Serielle_Schnittstelle_oeffnen/ok"), "opens the serial port: the bench's unit is the USB one"},
    {QStringLiteral("Anzeige_1/loeschen"), "forgets the serial port: the bench's unit is the USB one"},
    {QStringLiteral("Arbeitsplan/<Q*"), "the steps table's header and corner: no function of their own"},
    {QStringLiteral("Antasten/Punkte"), "Antasten: lists the points taken only"},
};

// Controls that have no command yet: printed by every run, so they are not forgotten.
// A whole window is "Window/*".
const std::map<QString, const char*> kNotYetCommanded = {
    {QStringLiteral("Arbeitsplan/Neu"), "Arbeitsplan: a new plan"},
    {QStringLiteral("Arbeitsplan/SpeichernUnter"), "Arbeitsplan: saving under another name"},
    {QStringLiteral("Arbeitsplan/CsvExportieren"), "Arbeitsplan: the exports"},
    {QStringLiteral("Arbeitsplan/GCodeExportieren"), "Arbeitsplan: the exports"},
    {QStringLiteral("Arbeitsplan/Name"), "Arbeitsplan: the plan's name and table files"},
    {QStringLiteral("Arbeitsplan/Werkzeugdatei"), "Arbeitsplan: the plan's name and table files"},
    {QStringLiteral("Arbeitsplan/WerkzeugdateiWaehlen"), "Arbeitsplan: the plan's name and table files"},
    {QStringLiteral("Arbeitsplan/Nullpunktdatei"), "Arbeitsplan: the plan's name and table files"},
    {QStringLiteral("Arbeitsplan/NullpunktdateiWaehlen"), "Arbeitsplan: the plan's name and table files"},
    {QStringLiteral("Arbeitsplan/Toleranz"), "Arbeitsplan: the tolerance, the frame, Restweg"},
    {QStringLiteral("Arbeitsplan/Rahmen"), "Arbeitsplan: the tolerance, the frame, Restweg"},
    {QStringLiteral("Arbeitsplan/Restweg"), "Arbeitsplan: the tolerance, the frame, Restweg"},
    {QStringLiteral("Datenausgabe/*"), "the data output's settings"},
    {QStringLiteral("Anzeige_1/Datenausgabe1"), "the data output's settings"},
    {QStringLiteral("Referenzpunktverschiebungform/*"), "the axis settings: decimals, periods, reference shifts, saving"},
    {QStringLiteral("Anzeige_1/Speichern1"), "the settings saved"},
    {QStringLiteral("Anzeige_1/Vorschub1"), "the feed shown or not (the bench's folder shows it)"},
    {QStringLiteral("Anzeige_1/B_Achse"), "the B window shown or not"},
    {QStringLiteral("Anzeige_1/X1"), "the axis count"},
    {QStringLiteral("Anzeige_1/XY1"), "the axis count"},
    {QStringLiteral("Anzeige_1/XYZ1"), "the axis count"},
    {QStringLiteral("Anzeige_1/ButtonX"), "the axis buttons"},
    {QStringLiteral("Anzeige_1/ButtonY"), "the axis buttons"},
    {QStringLiteral("Anzeige_1/ButtonZ"), "the axis buttons"},
    {QStringLiteral("Anzeige_1/Hoch"), "the tool number stepped"},
    {QStringLiteral("Anzeige_1/Runter"), "the tool number stepped"},
    {QStringLiteral("B_Achse_Form/Button3"), "the B window's third button"},
    {QStringLiteral("Teilkreis/Tolaranz"), "the circle's tolerance"},
    {QStringLiteral("Teilkreis/Winkel"), "the circle's angle entry"},
    {QStringLiteral("Teilkreis/Werkzeug_Nr1"), "the circle's tool number"},
    {QStringLiteral("Teilkreis/Hoch"), "the circle's tool number stepped"},
    {QStringLiteral("Teilkreis/Runter"), "the circle's tool number stepped"},
    {QStringLiteral("Teilkreis/Einstellungen"), "the circle's settings"},
    {QStringLiteral("Lochbild/Toleranz"), "Lochbild's tolerance"},
    {QStringLiteral("Kalibrieren/Innen"), "Kalibrieren between two faces"},
    {QStringLiteral("Tooldaten/Memot*"), "the tools' notes"},
    {QStringLiteral("Nullpunktdaten/Memon*"), "the zero points' notes"},
    {QStringLiteral("Nullpunktdaten/X_uebernehmen"), "the position taken into a zero point"},
    {QStringLiteral("Nullpunktdaten/Y_uebernehmen"), "the position taken into a zero point"},
    {QStringLiteral("Nullpunktdaten/Z_uebernehmen"), "the position taken into a zero point"},
};

// The entry of `list` that names `key`: itself, or its window with "*", or its name up to
// a "*".
const char* listed(const std::map<QString, const char*>& list, const QString& key)
{
    for (const auto& [name, reason] : list) {
        if (name == key)
            return reason;
        if (name.endsWith(QLatin1Char('*')) && key.startsWith(name.left(name.size() - 1)))
            return reason;
    }
    return nullptr;
}

TEST(ControlCensus, EveryControlIsDrivenOrNamed)
{
    Bench bench;
    std::set<QString> driven;
    for (const auto& [command, controls] : controlRegistry())
        for (QObject* o : controls(bench))
            driven.insert(controlKey(o));
    const std::set<QString> controls = programControls();
    ASSERT_GT(controls.size(), 100U) << "the census found too few controls to be the program's";
    std::map<QString, std::vector<QString>> notYet;
    for (const QString& key : controls) {
        if (driven.count(key) != 0 || listed(kLeftOut, key) != nullptr)
            continue;
        if (const char* area = listed(kNotYetCommanded, key))
            notYet[QString::fromUtf8(area)].push_back(key.section(QLatin1Char('/'), 1));
        else
            ADD_FAILURE() << key.toStdString() << ": neither driven by a command nor named as left out or not yet commanded";
    }
    // Every name in the lists is a control of the program: a renamed one does not linger.
    for (const auto* list : {&kLeftOut, &kNotYetCommanded})
        for (const auto& [name, reason] : *list) {
            const bool found = std::any_of(controls.begin(), controls.end(), [&](const QString& key) {
                return name.endsWith(QLatin1Char('*')) ? key.startsWith(name.left(name.size() - 1)) : key == name;
            });
            EXPECT_TRUE(found) << name.toStdString() << " (" << reason << ") is no control of the program";
            EXPECT_EQ(driven.count(name), 0U) << name.toStdString() << " is driven by a command: it is no longer left out";
        }
    std::printf("operator controls: %zu, driven by a command %zu, left out %zu; not yet commanded:\n", controls.size(), driven.size(), kLeftOut.size());
    for (const auto& [area, names] : notYet)
        std::printf("  %s (%zu): %s\n", area.toUtf8().constData(), names.size(), QStringList(names.begin(), names.end()).join(QStringLiteral(" ")).toUtf8().constData());
}

}  // namespace
}  // namespace sorvana::sequences
