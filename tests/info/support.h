/*
 * Stands in for the three interfaces the info window is given, without opening a browser or
 * touching real windows. Tests set the host's plain fields beforehand and read the recorded URLs,
 * stacking calls and front count afterwards.
 */
#pragma once
// Doubles shared by the info and help tests.

#include "info/InfoHost.h"
#include "platform/UrlOpener.h"
#include "platform/WindowStacking.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace sorvana::test {

struct RecordingUrls : UrlOpener {
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

struct HostDouble : InfoHost {
    double version = 0;
    QString description;
    QString status;
    int broughtToFront = 0;
    double deviceVersion() const override { return version; }
    QString deviceDescription() const override { return description; }
    QString connectionStatusText() const override { return status; }
    QStringList compensationLines() const override { return compensation; }
    QStringList compensation;
    void bringMainWindowToFront() override { ++broughtToFront; }
};

struct StackingRecorder : WindowStacking {
    void setTopmost(const QString& title, bool topmost) override
    {
        // One string per call keeps order and state together: the title "B-Achse" with topmost
        // true becomes "B-Achse on".
        calls << (title + (topmost ? QStringLiteral(" on") : QStringLiteral(" off")));
    }
    QStringList calls;
};

}  // namespace sorvana::test
