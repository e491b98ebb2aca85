#include "config/WifiQr.h"

namespace WifiQr {
QString escape(const QString &text) { return text; }
QString payload(Security, const QString &, const QString &, bool) { return {}; }
bool fromHostapdConfig(const QByteArray &, Network *) { return false; }
Matrix encode(const QString &) { return {}; }
QImage render(const Matrix &, int) { return {}; }
int fittingScale(const Matrix &, int) { return 1; }
}
