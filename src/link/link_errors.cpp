/*
 * Maps link result codes to Russian text for the user. ErrorText appends the number, so codes that
 * share a text, such as every unknown code, can still be told apart in a message.
 */
#include "link/link_errors.h"

namespace quorlex {

namespace {

const char* CodeText(std::int32_t code) {
    switch (code) {
        case kLinkSendFailed:
            return "Ошибка посылки пакета";
        case kLinkTimeout:
            return "Тайм-аут";
        case kLinkBadSize:
            return "Неверный размер пакета";
        case kLinkBadChecksum:
            return "Неверная контрольная сумма пакета";
        case kLinkBadAddress:
            return "Неверный адрес";
        case kLinkAborted:
            return "Прервано пользователем";
        case kLinkPortInit:
            return "Ошибка инициализации порта";
        case kLinkInvalidSocket:
            return "Ошибка INVALID_SOCKET операции чтения/записи";
        case kLinkSocketInit:
            return "Ошибка инициализации WinSock";
        case kLinkConnect:
            return "Ошибка соединения WinSock";
        case kLinkBadIPAddress:
            return "Неверный формат IP-адреса";
        default:
            return "Неизвестная ошибка";
    }
}

}  // namespace

// kLinkOk gives an empty string, so success adds no text to a message; code 2 gives "Тайм-аут
// [2]", and an unlisted code such as 7 gives "Неизвестная ошибка [7]".
std::string ErrorText(std::int32_t code) {
    if (code == kLinkOk) return {};
    return std::string(CodeText(code)) + " [" + std::to_string(code) + "]";
}

}  // namespace quorlex
