#include "settings/QtNetworkProbe.h"

#include <QHostInfo>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace tarvo {

bool QtNetworkProbe::Online() {
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance() != nullptr)
        return QNetworkInformation::instance()->reachability() ==
               QNetworkInformation::Reachability::Online;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !nic.addressEntries().isEmpty())
            return true;
    }
    return false;
}

std::optional<std::string> QtNetworkProbe::LookupIPv4(std::string_view host) {
    const QHostInfo info =
        QHostInfo::fromName(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())));
    for (const QHostAddress& address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString().toStdString();
    return std::nullopt;
}

} // namespace tarvo
