/*
 * Opens the configured line and puts what happened into words. OpenLink chooses between a TCP
 * connect and a serial open by the link type. The other functions build log and error text from
 * the same config. OpenFailureMessage joins a heading, ErrorText of the code and OpeningReason,
 * which replaces the link's own detail with the dialout advice when the system refused a port for
 * lack of rights.
 */
#include "link/link_config.h"

#include <cerrno>

#include "link/link_errors.h"
#include "link/serial_link.h"
#include "link/tcp_link.h"

namespace quorlex {

// Modem and direct lines both open the serial device; the type is passed along so the link reports
// which kind it is.
LinkOpening OpenLink(const LinkConfig& config, const std::stop_token& stop) {
    if (config.type == LinkType::Tcp)
        return TcpLink::Connect(config.host, config.port, config.connectTimeoutS, stop);
    return SerialLink::Open(config.device, config.baudRate, config.type);
}

std::string LinkDescription(const LinkConfig& config) {
    if (config.type == LinkType::Tcp)
        return "TCP/IP " + config.host + ":" + std::to_string(config.port);
    // The COM number only labels the port; the device path is what is actually opened.
    const std::string port = "COM" + std::to_string(config.comPort) + " (" + config.device +
                             "), " + std::to_string(config.baudRate) + " бит/с";
    if (config.type == LinkType::Modem) return "модем на " + port + ", номер " + config.dial.phoneNo;
    return port;
}

std::string OpenFailureMessage(const LinkConfig& config, const LinkOpening& opening) {
    std::string message = config.type == LinkType::Tcp
                              ? "Ошибка WINSOCK соединения."
                              : "Ошибка открытия порта COM" + std::to_string(config.comPort) + ".";
    message += "\r\nДополнительная информация: " + ErrorText(opening.error);
    // An empty reason adds no line, leaving just the heading and the code's text.
    if (const std::string reason = OpeningReason(config, opening); !reason.empty())
        message += "\r\n" + reason;
    return message;
}

std::string OpeningReason(const LinkConfig& config, const LinkOpening& opening) {
    // A port without rights is the commonest trouble of a fresh install: say what to do.
    const bool noRights = opening.systemError == EACCES || opening.systemError == EPERM;
    // The rights advice applies only to ports; a TCP failure with EACCES still shows the link's
    // own detail.
    return config.type != LinkType::Tcp && noRights ? NoRightsMessage(config) : opening.detail;
}

std::string NoRightsMessage(const LinkConfig& config) {
    return "Нет прав на открытие порта COM" + std::to_string(config.comPort) + " (" +
           config.device +
           "): пользователь должен входить в группу dialout (добавьте его в группу и войдите в "
           "систему заново)";
}

}  // namespace quorlex
