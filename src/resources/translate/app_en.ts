<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation>About programm</translation>
    </message>
    <message>
        <source>Version of programm: </source>
        <translation>Version:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Aeriso</source>
        <translation>Aeriso</translation>
    </message>
    <message>
        <source>Активация</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>Дезактивация</source>
        <translation>Disactive</translation>
    </message>
    <message>
        <source>Трафик</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Траффик</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Макс. скорость</source>
        <translation>Max speed</translation>
    </message>
    <message>
        <source>Загрузка</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Выгрузка</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Клиенты</source>
        <translation>List of Clients</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Активен с</source>
        <translation>Connection time</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Действует до</source>
        <translation>End of lease</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Редактор</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About Programm</translation>
    </message>
    <message>
        <source>Документация</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Programm loaded and ready</source>
        <translation>Programm loaded and ready</translation>
    </message>
    <message>
        <source>Programm closed</source>
        <translation>Programm closed</translation>
    </message>
</context>
</TS>
