// Result codes of the link operations and their texts for the user.
#pragma once

#include <cstdint>
#include <string>

namespace quorlex {

enum LinkError : std::int32_t {
    kLinkOk = 0,           // success, or an exchange ended by the stop request
    kLinkSendFailed = 1,   // "Ошибка посылки пакета"
    kLinkTimeout = 2,      // "Тайм-аут"
    kLinkBadSize = 3,      // "Неверный размер пакета"
    kLinkBadChecksum = 4,  // "Неверная контрольная сумма пакета"
    kLinkBadAddress = 5,   // "Неверный адрес"
    kLinkAborted = 10,  // "Прервано пользователем" (for callers; the transport never sets it)
    kLinkPortInit = 100,  // "Ошибка инициализации порта"
    kLinkInvalidSocket = 101,  // "Ошибка INVALID_SOCKET операции чтения/записи"
    kLinkSocketInit = 102,    // "Ошибка инициализации WinSock"
    kLinkConnect = 105,       // "Ошибка соединения WinSock"
    kLinkBadIPAddress = 111,  // "Неверный формат IP-адреса"
};

// Empty for 0; otherwise the code's text, " [", the code and "]" ("Тайм-аут [2]").
// An unknown code gives "Неизвестная ошибка [7]".
std::string ErrorText(std::int32_t code);

}  // namespace quorlex
