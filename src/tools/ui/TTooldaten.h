#pragma once
#include <QWidget>

namespace sorvana {

// Window "Tooldaten". Created once at start, hidden, shown on demand.
class TTooldaten : public QWidget {
    Q_OBJECT
public:
    explicit TTooldaten(QWidget* parent = nullptr);
};

}  // namespace sorvana
