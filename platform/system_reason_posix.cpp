// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>

#include "platform/system_reason.h"

namespace orvik::platform {
namespace {

#define ORVIK_REASON(code, text) \
    { code, #code, text }

// Linux spells EWOULDBLOCK as EAGAIN and ENOTSUP as EOPNOTSUPP: one row each.
constexpr KnownReason kReasons[] = {
    ORVIK_REASON(EACCES, "Нет прав на доступ к файлу или папке"),
    ORVIK_REASON(EPERM, "Операция не разрешена"),
    ORVIK_REASON(ENOENT, "Нет такого файла или папки"),
    ORVIK_REASON(ENOTDIR, "Это не папка"),
    ORVIK_REASON(EISDIR, "Это папка, а не файл"),
    ORVIK_REASON(EROFS, "Файловая система доступна только для чтения"),
    ORVIK_REASON(ENOSPC, "На устройстве не осталось свободного места"),
    ORVIK_REASON(EDQUOT, "Превышена дисковая квота"),
    ORVIK_REASON(EFBIG, "Файл больше, чем разрешено"),
    ORVIK_REASON(ELOOP, "Символические ссылки замкнуты в петлю или их цепочка слишком длинна"),
    ORVIK_REASON(ENAMETOOLONG, "Слишком длинное имя файла или путь"),
    ORVIK_REASON(EEXIST, "Файл уже существует"),
    ORVIK_REASON(EIO, "Ошибка ввода-вывода"),
    ORVIK_REASON(EBUSY, "Устройство или ресурс заняты"),
    ORVIK_REASON(ETXTBSY, "Файл занят: он выполняется как программа"),
    ORVIK_REASON(EMFILE, "Программа открыла слишком много файлов"),
    ORVIK_REASON(ENFILE, "В системе открыто слишком много файлов"),
    ORVIK_REASON(ENOMEM, "Недостаточно памяти"),
    ORVIK_REASON(EAGAIN, "Ресурс временно недоступен"),
    ORVIK_REASON(EINTR, "Операция прервана сигналом"),
    ORVIK_REASON(ENXIO, "Нет такого устройства или адреса"),
    ORVIK_REASON(ENODEV, "Нет такого устройства"),
    ORVIK_REASON(EINVAL, "Недопустимый аргумент"),
    ORVIK_REASON(EBADF, "Недействительный дескриптор файла"),
    ORVIK_REASON(EPIPE, "Канал закрыт читающей стороной"),
    ORVIK_REASON(EXDEV, "Файл нельзя перенести на другую файловую систему"),
    ORVIK_REASON(ENOTEMPTY, "Папка не пуста"),
    ORVIK_REASON(ESTALE, "Файл на сетевом диске удалён или заменён, пока был открыт"),
    ORVIK_REASON(EOPNOTSUPP, "Операция не поддерживается"),
    ORVIK_REASON(ENOLCK, "Нет свободных блокировок файлов"),
    ORVIK_REASON(EMLINK, "Слишком много жёстких ссылок на файл"),
    ORVIK_REASON(EOVERFLOW, "Файл слишком велик для этой операции"),
    ORVIK_REASON(ENOSYS, "Функция не поддерживается системой"),
    ORVIK_REASON(ENOTCONN, "Нет соединения с файловой системой"),
    ORVIK_REASON(ETIMEDOUT, "Время ожидания истекло"),
    ORVIK_REASON(ENOMEDIUM, "Носитель не вставлен"),
    ORVIK_REASON(EUCLEAN, "Файловая система повреждена и требует проверки"),
    ORVIK_REASON(EFAULT, "Неверный адрес в памяти"),
};

#undef ORVIK_REASON

}  // namespace

std::span<const KnownReason> knownReasons() {
    return kReasons;
}

std::optional<std::string> systemsRussianReason(SystemError) {
    return std::nullopt;
}

}  // namespace orvik::platform
