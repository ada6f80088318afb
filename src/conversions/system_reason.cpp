/*
 * Turns system failure codes into a sentence a service engineer can act on. Each listed errno or
 * getaddrinfo code maps to a fixed Russian phrase, and any other code falls through to the
 * system's own message. PortReason reinterprets a few errno values as they read on a COM port and
 * passes the rest to SystemReason. LookupReason passes EAI_SYSTEM to SystemReason using whatever
 * errno holds at that moment.
 */
#include "conversions/system_reason.h"

#include <netdb.h>

#include <cerrno>
#include <system_error>

namespace quorlex {

// Codes that share a case share a phrase: ENODEV and ENXIO both read as a missing device, and
// EACCES and EPERM both as missing rights.
std::string SystemReason(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла или папки";
        case ENODEV:
        case ENXIO:
            return "нет такого устройства";
        case ENOTDIR:
            return "часть пути не является папкой";
        case EISDIR:
            return "это папка, а не файл";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EEXIST:
            return "файл уже существует";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case EBUSY:
            return "устройство занято";
        case ECONNREFUSED:
            return "в соединении отказано (по этому адресу и порту соединений не принимают)";
        case ECONNRESET:
            return "соединение разорвано другой стороной";
        case ENETUNREACH:
        case EHOSTUNREACH:
            return "нет маршрута до адреса";
        case ENETDOWN:
            return "сеть отключена";
        case ETIMEDOUT:
            return "время ожидания истекло";
        case EADDRINUSE:
            return "адрес уже используется";
        case EADDRNOTAVAIL:
            return "адрес недоступен на этом компьютере";
        case ENOSPC:
            return "нет места на диске";
        case EFBIG:
            return "превышен допустимый размер файла";
        case EDQUOT:
            return "превышена дисковая квота";
        case EROFS:
            return "диск доступен только для чтения";
        case EIO:
            return "ошибка ввода-вывода";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        default:
            return std::generic_category().message(err);
    }
}

// On a port, ENOENT means the device path is absent, so it reads as a missing device rather than a
// missing file.
std::string PortReason(int err) {
    switch (err) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "нет такого устройства";
        case EBUSY:
            return "порт занят другой программой";
        default:
            return SystemReason(err);
    }
}

// The code here is a getaddrinfo result, not an errno; unlisted codes get gai_strerror's text.
std::string LookupReason(int code) {
    switch (code) {
        case EAI_SYSTEM:
            // Reads errno now, so any call that sets errno between the failed lookup and this one
            // changes the reason given.
            return SystemReason(errno);
        case EAI_NONAME:
        case EAI_NODATA:
            return "такое имя неизвестно";
        case EAI_AGAIN:
            return "сервер имён не отвечает";
        case EAI_FAIL:
            return "сервер имён не смог ответить";
        default:
            return ::gai_strerror(code);
    }
}

}  // namespace quorlex
