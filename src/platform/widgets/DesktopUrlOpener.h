#pragma once
// The system's default program for an address, as the desktop starts it.

#include "platform/UrlOpener.h"

namespace sorvana {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

}  // namespace sorvana
