<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>StrengthReadout</name>
    <message>
        <source>Стойкость: %1</source>
        <extracomment>The label is 162 pixels wide at 96 DPI; %1 the bits with their word (&quot;24 bits&quot;)</extracomment>
        <translation>Strength: %1</translation>
    </message>
    <message>
        <source>Стойкость: —</source>
        <translation>Strength: —</translation>
    </message>
    <message>
        <source>подбор:</source>
        <extracomment>The average time to guess the password follows on a line of its own</extracomment>
        <translation>guessing:</translation>
    </message>
    <message>
        <source>каждый десятый:</source>
        <extracomment>The time to guess one password in ten follows on a line of its own</extracomment>
        <translation>one in ten:</translation>
    </message>
    <message>
        <source>Стойкость — энтропия в битах: сколько бит случайности в пароле при этих настройках, а не оценка по его символам. Подбор — среднее время, за которое пароль угадает тот, кто знает эти настройки и перебирает пароли от самых вероятных к менее вероятным, делая 10 миллиардов попыток в секунду. Каждый десятый — время, за которое он угадывает один пароль из десяти таких. Времена не больше настоящих: где их нельзя сосчитать точно, показана нижняя граница.</source>
        <translation>Strength is the entropy in bits: how many bits of chance a password holds with these settings, not a guess from its symbols. Guessing is the average time in which the password is guessed by someone who knows these settings and tries the passwords from the likeliest to the less likely, making 10 billion guesses a second. One in ten is the time in which they guess one password in ten of these. The times are never more than the true ones: where they cannot be counted exactly, a lower bound is shown.</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Генератор Orvik-паролей</source>
        <translation>Orvik Password Generator</translation>
    </message>
    <message>
        <source>Правило</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Очистить журнал паролей?</source>
        <translation>Clear the list of passwords?</translation>
    </message>
    <message>
        <source>Список паролей записан в файл</source>
        <translation>The list of passwords was written to the file</translation>
    </message>
    <message>
        <source>Список паролей не записан в файл</source>
        <translation>The list of passwords was not written to the file</translation>
    </message>
    <message>
        <source>Запись в файл</source>
        <translation>Saving to a file</translation>
    </message>
    <message>
        <source>Файл списка паролей уже есть, и в нём что-то записано (размер в байтах — %1):<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
%3 Что записано в файле сейчас, пропадёт.</source>
        <extracomment>%1 the file&apos;s size in bytes, %2 its path, %3 the question that follows</extracomment>
        <translation>The file of the list of passwords is there already, and holds something (its size in bytes: %1):<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
%3 What the file holds now will be lost.</translation>
    </message>
    <message>
        <source>Заменить его этим списком?</source>
        <translation>Replace it with this list?</translation>
    </message>
    <message>
        <source>Заменить его пустым списком?</source>
        <translation>Replace it with an empty list?</translation>
    </message>
    <message>
        <source>Список паролей не записан: файл оставлен как был</source>
        <translation>The list of passwords was not written: the file is left as it was</translation>
    </message>
    <message>
        <source>Настройки не записаны в файл</source>
        <translation>The settings were not written to the file</translation>
    </message>
    <message>
        <source>Настройки не прочитаны из файла</source>
        <translation>The settings were not read from the file</translation>
    </message>
    <message>
        <source>Список паролей заполнен: в нём уже %1 паролей</source>
        <extracomment>%1 how many passwords the journal holds at most</extracomment>
        <translation>The list of passwords is full: it holds %1 passwords already</translation>
    </message>
    <message>
        <source>Показать настройки</source>
        <translation>Show the settings</translation>
    </message>
    <message>
        <source>Скрыть настройки</source>
        <translation>Hide the settings</translation>
    </message>
    <message>
        <source>Открывает и закрывает панель настроек</source>
        <translation>Opens and closes the settings panel</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <extracomment>%1 the program&apos;s version</extracomment>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Свободная программа: её можно распространять и изменять на условиях GNU General Public License версии 3 или любой более поздней (GPL-3.0-or-later). Гарантий нет.</source>
        <translation>Free software: you can redistribute it and change it under the terms of the GNU General Public License version 3 or any later version (GPL-3.0-or-later). There is no warranty.</translation>
    </message>
    <message>
        <source>Настройки</source>
        <extracomment>The frame of the settings panel, and the handle&apos;s tool tip</extracomment>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Общие</source>
        <extracomment>The frame of the options of both kinds of password</extracomment>
        <translation>General</translation>
    </message>
    <message>
        <source>Разрешить orvik-пароли</source>
        <extracomment>A check box 183 pixels wide at 96 DPI, its box among them</extracomment>
        <translation>Allow orvik passwords</translation>
    </message>
    <message>
        <source>Разрешить верхний регистр</source>
        <extracomment>A check box 127 pixels wide at 96 DPI, its box among them, on two lines at most</extracomment>
        <translation>Allow uppercase</translation>
    </message>
    <message>
        <source>Разрешить цифры</source>
        <extracomment>A check box 127 pixels wide at 96 DPI, its box among them, on two lines at most</extracomment>
        <translation>Allow digits</translation>
    </message>
    <message>
        <source>Разрешить спец. символы</source>
        <extracomment>A check box 127 pixels wide at 96 DPI, its box among them, on two lines at most</extracomment>
        <translation>Allow special characters</translation>
    </message>
    <message>
        <source>Радиус: </source>
        <extracomment>A caption with 63 pixels at 96 DPI before the radius&apos;s arrows</extracomment>
        <translation>Radius: </translation>
    </message>
    <message>
        <source>Группа: </source>
        <extracomment>A caption with 63 pixels at 96 DPI before the group&apos;s arrows</extracomment>
        <translation>Group: </translation>
    </message>
    <message>
        <source>Длина пароля: </source>
        <extracomment>A caption with 112 pixels at 96 DPI before the length&apos;s field</extracomment>
        <translation>Password length: </translation>
    </message>
    <message>
        <source>Сохранить настройки</source>
        <extracomment>A button 183 pixels wide at 96 DPI</extracomment>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Пароль и список паролей</source>
        <translation>The password and the list of passwords</translation>
    </message>
    <message>
        <source>Пароли из соседних клавиш</source>
        <translation>Passwords of neighbouring keys</translation>
    </message>
    <message>
        <source>Список паролей</source>
        <translation>List of passwords</translation>
    </message>
    <message>
        <source>Пароли, записанные в список за этот сеанс</source>
        <translation>The passwords put into the list in this session</translation>
    </message>
    <message>
        <source>Текущий пароль</source>
        <translation>Current password</translation>
    </message>
    <message>
        <source>Записать в список</source>
        <translation>Add to the list</translation>
    </message>
    <message>
        <source>Перенести текущий пароль в список</source>
        <translation>Move the current password into the list</translation>
    </message>
    <message>
        <source>Генерировать пароль/пароли</source>
        <translation>Generate a password</translation>
    </message>
    <message>
        <source>Генерировать пароль</source>
        <translation>Generate a password</translation>
    </message>
    <message>
        <source>Записать список в буфер</source>
        <translation>Copy the list</translation>
    </message>
    <message>
        <source>Скопировать список паролей в буфер обмена</source>
        <translation>Copy the list of passwords to the clipboard</translation>
    </message>
    <message>
        <source>Очистить список</source>
        <translation>Clear the list</translation>
    </message>
    <message>
        <source>Сохранить список в файл</source>
        <translation>Save the list to a file</translation>
    </message>
    <message>
        <source>Радиус</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Насколько далеко от клавиши группы лежат её соседи</source>
        <translation>How far from the group&apos;s key its neighbours lie</translation>
    </message>
    <message>
        <source>Изменить радиус</source>
        <translation>Change the radius</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Сколько символов вокруг одной клавиши</source>
        <translation>How many symbols around one key</translation>
    </message>
    <message>
        <source>Изменить группу</source>
        <translation>Change the group</translation>
    </message>
    <message>
        <source>Длина пароля</source>
        <translation>Password length</translation>
    </message>
    <message>
        <source>Целое число от 1 до 999</source>
        <translation>A whole number from 1 to 999</translation>
    </message>
    <message>
        <source>&amp;О программе…</source>
        <extracomment>The window&apos;s system menu&apos;s own entries take R, M, S, n, x and C in English</extracomment>
        <translation>&amp;About…</translation>
    </message>
    <message>
        <source>Исходный текст этой версии — архив %1, опубликованный там же, где программа.</source>
        <extracomment>%1 the source archive&apos;s file name</extracomment>
        <translation>The source of this version is the archive %1, published where the program is.</translation>
    </message>
    <message>
        <source>Исходный текст этой версии: %1</source>
        <extracomment>%1 where the program&apos;s source can be had</extracomment>
        <translation>The source of this version: %1</translation>
    </message>
    <message>
        <source>Каталог правил сайтов для orvik-gen --site: © %1, лицензия MIT.</source>
        <extracomment>%1 the catalogue&apos;s copyright holder and years</extracomment>
        <translation>The catalogue of sites&apos; rules for orvik-gen --site: © %1, MIT licence.</translation>
    </message>
</context>
</TS>
