<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Version of programm: </source>
        <translation>Версия:</translation>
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
        <translation>Включить</translation>
    </message>
    <message>
        <source>Дезактивация</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Трафик</source>
        <translation>Трафик</translation>
    </message>
    <message>
        <source>Траффик</source>
        <translation>Трафик</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Макс. скорость</source>
        <translation>Макс. скорость</translation>
    </message>
    <message>
        <source>Загрузка</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>Выгрузка</source>
        <translation>Передача</translation>
    </message>
    <message>
        <source>Клиенты</source>
        <translation>Список клиентов</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Активен с</source>
        <translation>Подключился в</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Действует до</source>
        <translation>Аренда до</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Редактор</source>
        <translation>Редактор</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Документация</source>
        <translation>Помощь</translation>
    </message>
    <message>
        <source>Programm loaded and ready</source>
        <translation>Программа запущена и готова к работе</translation>
    </message>
    <message>
        <source>Programm closed</source>
        <translation>Программа завершила работу</translation>
    </message>
    <message>
        <source>AP online</source>
        <translation>Точка доступа включена</translation>
    </message>
    <message>
        <source>AP offline because </source>
        <translation>Точка доступа не активна, так как </translation>
    </message>
    <message>
        <source>network interface is down</source>
        <translation>сетевое устройство не готово к работе</translation>
    </message>
    <message>
        <source>DNSMASQ offline</source>
        <translation>DNSMASQ отключен</translation>
    </message>
    <message>
        <source>Hostapd offline</source>
        <translation>Hostapd отключен</translation>
    </message>
    <message>
        <source>IP Forward disabled</source>
        <translation>IP Forward отлючен</translation>
    </message>
    <message>
        <source> and </source>
        <translation>, </translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Aeriso</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color="green"&gt;Активировано&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color="green"&gt;Включена&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color="red"&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color="red"&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>байт</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Кбайт</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Мбайт</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Гбайт</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>Тбайт</translation>
    </message>
    <message>
        <source>/S</source>
        <translation>/с</translation>
    </message>
    <message>
        <source>Connected in</source>
        <translation>Подключился в</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Rent to</source>
        <translation>Аренда до</translation>
    </message>
</context>
</TS>
