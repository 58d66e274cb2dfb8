#include "info/VersionTexts.h"

namespace sorvana {

VersionTexts programVersionTexts()
{
    VersionTexts v;
    v.comments = QStringLiteral("Digitalanzeige für Fräsmaschinen");
    v.fileVersion = QStringLiteral("1.0.113.0");
    v.productVersion = QStringLiteral("1.0.113.0");
    v.copyright = QStringLiteral("Copyright Tarvenik Messtechnik GmbH");
    return v;
}

}  // namespace sorvana
