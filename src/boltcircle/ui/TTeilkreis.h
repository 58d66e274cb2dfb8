#pragma once
#include <QWidget>

namespace sorvana {

// Window "Teilkreis". Created once at start, hidden, shown on demand.
class TTeilkreis : public QWidget {
    Q_OBJECT
public:
    explicit TTeilkreis(QWidget* parent = nullptr);
};

}  // namespace sorvana
