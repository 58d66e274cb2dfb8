#pragma once
// What the settings load and save ask of the axis-settings window: its twelve field
// texts, their checks, the switch "3. Achse als Drehachse" and its row labels.

#include "core/ReadoutCore.h"

#include <QString>

#include <array>

namespace sorvana {

enum class SettingField { ReferenceShift = 0, PeriodLength = 1, Decimals = 2 };

class AxisSettingsForm {
public:
    virtual ~AxisSettingsForm() = default;
    virtual QString fieldText(SettingField kind, AxisId axis) const = 0;
    virtual void setFieldText(SettingField kind, AxisId axis, const QString& text) = 0;
    // Each reads its field, shows its messages and stores the number it parses.
    virtual void checkPeriodLength(AxisId axis) = 0;
    virtual void checkDecimals(AxisId axis) = 0;
    // The texts "Abbrechen" puts back: set at creation, by the settings load and by the save.
    virtual void keepFieldTextsAsSaved() = 0;
    virtual bool thirdAxisRotary() const = 0;
    virtual void setThirdAxisRotary(bool on) = 0;
    // The period lengths with their labels, for a device that scales its values itself.
    virtual void disablePeriodLengths() = 0;
    // Row labels carry the names of X, Y and Z.
    virtual void setAxisNames(const std::array<QString, 3>& names) = 0;
    // Shows the window in front (the load shows it with its messages).
    virtual void showForm() = 0;
};

}  // namespace sorvana
