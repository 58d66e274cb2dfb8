#include "platform/widgets/DesktopUrlOpener.h"

#include <QDesktopServices>

namespace sorvana {

bool DesktopUrlOpener::open(const QUrl& url)
{
    // The browser decides its own window size; a web page cannot be asked to open maximised.
    return QDesktopServices::openUrl(url);
}

}  // namespace sorvana
