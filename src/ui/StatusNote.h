#pragma once
// A note in red at the right end of a status bar, shown only while what it says holds
// (the datum journal that cannot be written).

#include <QLabel>

namespace sorvana {

class StatusNote : public QLabel {
    Q_OBJECT
public:
    StatusNote(const QString& objectName, const QString& text, QWidget* parent = nullptr);
};

}  // namespace sorvana
