#pragma once
// Opens an address with the system's default program (a web page in the browser).

#include <QUrl>

namespace sorvana {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system has no program for it.
    virtual bool open(const QUrl& url) = 0;
};

}  // namespace sorvana
