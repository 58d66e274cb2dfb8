#pragma once
#include <QWidget>

namespace sorvana {

// Window "Info". Created once at start, hidden, shown on demand.
class TInfo : public QWidget {
    Q_OBJECT
public:
    explicit TInfo(QWidget* parent = nullptr);
};

}  // namespace sorvana
