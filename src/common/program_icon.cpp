/*
 * Shares one program icon, loaded on first call, across all windows.
 */
#include "common/program_icon.h"

namespace kestrane {

const QIcon& program_icon() {
    static const QIcon icon(QStringLiteral(":/kestrane/kestrane.ico"));
    return icon;
}

}  // namespace kestrane
