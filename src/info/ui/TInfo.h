#pragma once
// Window "Info": the version texts of the program and of the sensor library file, the
// connected device and the link to the maker's web site. Created once at start, hidden,
// shown by the main window's menu item "Info".

#include "info/VersionTexts.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace sorvana {

class InfoHost;
class UrlOpener;
class WindowStacking;

class TInfo : public QWidget {
    Q_OBJECT
public:
    // `programFolder`: where the sensor library file is looked for.
    TInfo(InfoHost& host, WindowStacking& stacking, UrlOpener& urls, const QString& programFolder,
          QWidget* parent = nullptr);

    const QString& programFolder() const { return programFolder_; }
    const VersionTexts& versionTexts() const { return texts_; }

    // Design client size at 120 pixels per inch on a 1024 x 768 screen.
    static constexpr int kDesignWidth = 791;
    static constexpr int kDesignHeight = 498;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void info_okClick();
    void Label11Click();

    InfoHost& host_;
    WindowStacking& stacking_;
    UrlOpener& urls_;
    QString programFolder_;
    VersionTexts texts_;

    QLabel* Label10 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    // The scales' error compensation: a heading and one line per axis.
    QLabel* Kompensation = nullptr;
    std::array<QLabel*, 4> KompensationAchse{};
    QLabel* Label11 = nullptr;
    QPushButton* info_ok = nullptr;
};

}  // namespace sorvana
