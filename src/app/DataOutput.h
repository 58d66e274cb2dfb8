#pragma once
// The data output as the program wires it: the settings of "[Datenausgabe]" read at the
// start and taken over from its window, the snapshot of every readout cycle handed to the
// network thread, and the hole-log lines passed on.

#include "core/HoleRecord.h"
#include "core/ReadoutCore.h"
#include "output/DataOutputHost.h"
#include "output/MqttOutput.h"
#include "readout/ReadoutObserver.h"

#include <functional>
#include <utility>
#include <optional>

namespace sorvana {

class IniFile;

class DataOutput : public ReadoutObserver, public DataOutputHost, public HolePublisher {
public:
    // The tool number and zero-point selection as the main window's entries hold them, and
    // the feed the motion estimate shows (mm/min; 0 standing, and without one).
    struct Selections {
        std::function<QString()> toolText;
        std::function<QString()> zeroPointText;
        std::function<double()> feed;
    };
    DataOutput(const ReadoutCore& core, IniFile& settingsFile, Selections selections, OutputLimits limits = {});

    // Hole-log lines the broker has not confirmed at the end are kept in the program folder
    // and sent at the next start ("Bohrprotokoll_unbestätigt.jsonl").
    void keepUnconfirmedLinesIn(const QString& programFolder) { programFolder_ = programFolder; }
    // Where the operator is told that this file cannot be written or removed (the status bar).
    void tellOperatorBy(std::function<void(const QString&)> tell) { tell_ = std::move(tell); }
    // The start sequence: the settings of the file; no broker named, no connection.
    void start();
    // The exit: "offline", disconnect and the network thread's end, within a short bound.
    void stop();
    const MqttOutput& output() const { return output_; }

    // ReadoutObserver: a snapshot when what is shown changed; nothing while the output is off.
    // A failure of the file of unconfirmed lines is told after the cycle it happened in.
    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

    // HolePublisher
    bool publishHole(const HoleRecord& record) override { return output_.publishHole(record); }

    // DataOutputHost
    DataOutputSettings dataOutputSettings() const override;
    std::optional<QString> takeOverDataOutputSettings(const DataOutputSettings& settings) override;
    QString dataOutputStatusText() const override;
    QString computerName() const override;

private:
    std::optional<QString> apply(const DataOutputSettings& settings);

    const ReadoutCore& core_;
    IniFile& settingsFile_;
    Selections selections_;
    MqttOutput output_;
    QString programFolder_;
    std::function<void(const QString&)> tell_;
    bool keptLinesRead_ = false;
    bool active_ = false;
    QString decimalPoint_;
    QString toolText_;
    std::optional<int> tool_;
    QString zeroPointText_;
    int zeroPoint_ = 0;
    std::optional<PositionSnapshot> handedOver_;  // the last snapshot the network thread took
    std::optional<PositionSnapshot> waiting_;     // one not yet taken (the slot was busy)
};

}  // namespace sorvana
