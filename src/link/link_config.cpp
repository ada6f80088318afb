#include "link/link_config.h"

#include "link/link_errors.h"
#include "link/serial_link.h"
#include "link/tcp_link.h"

namespace quorlex {

LinkOpening OpenLink(const LinkConfig& config) {
    if (config.type == LinkType::Tcp)
        return TcpLink::Connect(config.host, config.port, config.connectTimeoutS);
    return SerialLink::Open(config.device, config.baudRate, config.type);
}

std::string LinkDescription(const LinkConfig& config) {
    if (config.type == LinkType::Tcp)
        return "TCP/IP " + config.host + ":" + std::to_string(config.port);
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
    if (!opening.detail.empty()) message += "\r\n" + opening.detail;
    return message;
}

}  // namespace quorlex
