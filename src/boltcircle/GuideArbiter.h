#pragma once
// Which hole guide speaks. Every guide (the bolt-hole circle, Lochbild, a plan's run) has a
// window of its own, and more than one may be open with a run under way; the digits must
// follow exactly one. Of the guides on duty, the one the operator took up last (its window
// became the active one, or its run started) decides the colour of X, Y and B and the
// distance still to go. The others say nothing until the operator works with them again.

#include "boltcircle/HoleGuide.h"
#include "core/ReadoutCore.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace sorvana {

class GuideArbiter : public QObject, public HoleGuidance {
    Q_OBJECT
public:
    explicit GuideArbiter(QObject* parent = nullptr) : QObject(parent) {}

    // A guide to listen to; its window reports through the guide (activation, start).
    void add(HoleGuide& guide);
    // The guide that speaks now; none while no guide is on duty.
    HoleGuide* speaker() const;

    // HoleGuidance, for the readout cycle: every guide is told the readings (each logs
    // its own holes); the colour and the distance to go are the speaker's alone.
    void update(const GuideReadings& readings) override;
    bool green(AxisId axis) const override;
    std::optional<double> remaining(AxisId axis) const override;

private:
    struct Entry {
        QPointer<HoleGuide> guide;
        quint64 takenUp = 0;  // when the operator last took it up; 0: never
    };
    std::vector<Entry> guides_;
    quint64 clock_ = 0;
};

}  // namespace sorvana
