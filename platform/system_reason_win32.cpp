// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_reason.h"
#include "platform/win32.h"

#include <algorithm>

// Newer than mingw-w64's headers.
#ifndef ERROR_VIRUS_INFECTED
#define ERROR_VIRUS_INFECTED 225L
#endif
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif

namespace orvik::platform {
namespace {

#define ORVIK_REASON(code, text) \
    { code, #code, text }

constexpr KnownReason kReasons[] = {
    ORVIK_REASON(ERROR_ACCESS_DENIED, "Нет прав на доступ к файлу или папке"),
    ORVIK_REASON(ERROR_FILE_NOT_FOUND, "Файл не найден"),
    ORVIK_REASON(ERROR_PATH_NOT_FOUND, "Путь не найден: нет такой папки"),
    ORVIK_REASON(ERROR_DISK_FULL, "На диске не осталось свободного места"),
    ORVIK_REASON(ERROR_HANDLE_DISK_FULL, "Диск заполнен"),
    ORVIK_REASON(ERROR_DISK_QUOTA_EXCEEDED, "Превышена дисковая квота"),
    ORVIK_REASON(ERROR_FILE_TOO_LARGE, "Файл слишком велик для этой файловой системы"),
    ORVIK_REASON(ERROR_SHARING_VIOLATION, "Файл занят другой программой"),
    ORVIK_REASON(ERROR_LOCK_VIOLATION, "Часть файла заблокирована другой программой"),
    ORVIK_REASON(ERROR_USER_MAPPED_FILE, "Файл открыт другой программой как отображение в память"),
    ORVIK_REASON(ERROR_DELETE_PENDING, "Файл уже удаляется"),
    ORVIK_REASON(ERROR_WRITE_PROTECT, "Носитель защищён от записи"),
    ORVIK_REASON(ERROR_FILE_READ_ONLY, "Файл доступен только для чтения"),
    ORVIK_REASON(ERROR_INVALID_NAME, "Недопустимое имя файла, папки или метки тома"),
    ORVIK_REASON(ERROR_BAD_PATHNAME, "Неверный путь"),
    ORVIK_REASON(ERROR_FILENAME_EXCED_RANGE, "Слишком длинное имя файла или путь"),
    ORVIK_REASON(ERROR_DIRECTORY, "Это не папка или неверное имя папки"),
    ORVIK_REASON(ERROR_DIR_NOT_EMPTY, "Папка не пуста"),
    ORVIK_REASON(ERROR_FILE_EXISTS, "Файл уже существует"),
    ORVIK_REASON(ERROR_ALREADY_EXISTS, "Такой файл или папка уже есть"),
    ORVIK_REASON(ERROR_CANT_RESOLVE_FILENAME,
                 "Имя файла не удаётся разрешить: ссылки замкнуты в петлю или их цепочка "
                 "слишком длинна"),
    ORVIK_REASON(ERROR_CANT_ACCESS_FILE, "Нет доступа к файлу"),
    ORVIK_REASON(ERROR_NOT_SAME_DEVICE, "Файл нельзя перенести на другой диск"),
    ORVIK_REASON(ERROR_INVALID_DRIVE, "Нет такого диска"),
    ORVIK_REASON(ERROR_NOT_READY, "Устройство не готово"),
    ORVIK_REASON(ERROR_NO_MEDIA_IN_DRIVE, "В устройстве нет носителя"),
    ORVIK_REASON(ERROR_DEVICE_NOT_CONNECTED, "Устройство не подключено"),
    ORVIK_REASON(ERROR_UNRECOGNIZED_VOLUME, "Файловая система тома не распознана"),
    ORVIK_REASON(ERROR_FILE_INVALID, "Том изменён извне, и открытый файл больше недействителен"),
    ORVIK_REASON(ERROR_FILE_CORRUPT, "Файл или папка повреждены и не читаются"),
    ORVIK_REASON(ERROR_DISK_CORRUPT, "Структура диска повреждена и не читается"),
    ORVIK_REASON(ERROR_CRC, "Ошибка данных: не сошлась контрольная сумма"),
    ORVIK_REASON(ERROR_WRITE_FAULT, "Ошибка записи на устройство"),
    ORVIK_REASON(ERROR_READ_FAULT, "Ошибка чтения с устройства"),
    ORVIK_REASON(ERROR_GEN_FAILURE, "Устройство не работает"),
    ORVIK_REASON(ERROR_IO_DEVICE, "Ошибка устройства ввода-вывода"),
    ORVIK_REASON(ERROR_BAD_NETPATH, "Сетевой путь не найден"),
    ORVIK_REASON(ERROR_BAD_NET_NAME, "Сетевое имя не найдено"),
    ORVIK_REASON(ERROR_NETNAME_DELETED, "Сетевое имя больше недоступно"),
    ORVIK_REASON(ERROR_DEV_NOT_EXIST, "Сетевой ресурс или устройство больше недоступны"),
    ORVIK_REASON(ERROR_NETWORK_ACCESS_DENIED, "Нет доступа к сетевому ресурсу"),
    ORVIK_REASON(ERROR_LOGON_FAILURE, "Сетевой ресурс не принял имя пользователя или пароль"),
    ORVIK_REASON(ERROR_UNEXP_NET_ERR, "Непредвиденная ошибка сети"),
    ORVIK_REASON(ERROR_SEM_TIMEOUT, "Время ожидания истекло"),
    ORVIK_REASON(ERROR_VIRUS_INFECTED, "Антивирус нашёл в файле вирус"),
    ORVIK_REASON(ERROR_PRIVILEGE_NOT_HELD, "Нет нужной для этого привилегии"),
    ORVIK_REASON(ERROR_NOT_ENOUGH_MEMORY, "Недостаточно памяти"),
    ORVIK_REASON(ERROR_OUTOFMEMORY, "Недостаточно памяти для завершения операции"),
    ORVIK_REASON(ERROR_NO_SYSTEM_RESOURCES, "Недостаточно системных ресурсов"),
    ORVIK_REASON(ERROR_TOO_MANY_OPEN_FILES, "Слишком много открытых файлов"),
    ORVIK_REASON(ERROR_BUSY, "Запрошенный ресурс занят"),
    ORVIK_REASON(ERROR_BROKEN_PIPE, "Канал закрыт"),
    ORVIK_REASON(ERROR_NO_DATA, "Канал закрывается"),
    ORVIK_REASON(ERROR_PIPE_NOT_CONNECTED, "К другому концу канала никто не подключён"),
    ORVIK_REASON(ERROR_OPERATION_ABORTED, "Операция прервана"),
    ORVIK_REASON(ERROR_INVALID_HANDLE, "Недействительный дескриптор"),
    ORVIK_REASON(ERROR_INVALID_PARAMETER, "Неверный параметр"),
    ORVIK_REASON(ERROR_INVALID_FUNCTION,
                 "Файловая система или устройство не поддерживают эту функцию"),
    ORVIK_REASON(ERROR_NOT_SUPPORTED, "Запрос не поддерживается"),
    ORVIK_REASON(ERROR_CALL_NOT_IMPLEMENTED, "Функция не поддерживается системой"),
};

#undef ORVIK_REASON

bool hasCyrillic(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c >= 0x400 && c <= 0x4FF; });
}

}  // namespace

std::span<const KnownReason> knownReasons() {
    return kReasons;
}

std::optional<std::string> systemsRussianReason(SystemError code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return std::nullopt;
    std::wstring message(text, length);
    LocalFree(text);
    // Where the Russian messages are missing, a system may fall back to its neutral ones, which
    // are English.
    if (!hasCyrillic(message))
        return std::nullopt;
    // The system's messages end with a full stop and a line break.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return win32::toUtf8(message);
}

}  // namespace orvik::platform
