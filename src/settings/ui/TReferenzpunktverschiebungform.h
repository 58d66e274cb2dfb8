#pragma once
#include <QWidget>

namespace sorvana {

// Window "Einstellungen". Created once at start, hidden, shown on demand.
class TReferenzpunktverschiebungform : public QWidget {
    Q_OBJECT
public:
    explicit TReferenzpunktverschiebungform(QWidget* parent = nullptr);
};

}  // namespace sorvana
