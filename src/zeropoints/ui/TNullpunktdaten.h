#pragma once
#include <QWidget>

namespace sorvana {

// Window "Nullpunktdaten". Created once at start, hidden, shown on demand.
class TNullpunktdaten : public QWidget {
    Q_OBJECT
public:
    explicit TNullpunktdaten(QWidget* parent = nullptr);
};

}  // namespace sorvana
