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
    <name>EditorConfig</name>
    <message>
        <source>Редактор конфигураций</source>
        <translation>Редактор конфигурационных файлов</translation>
    </message>
    <message>
        <source>Hostapd</source>
        <translation>Hostapd</translation>
    </message>
    <message>
        <source>DHCP сервер</source>
        <translation>DHCP сервер</translation>
    </message>
    <message>
        <source>Конфигурационный файл</source>
        <translation>Конфигурационный файл</translation>
    </message>
    <message>
        <source>Шаблон конфигурационного файла</source>
        <translation>Шаблон конфигурационного файла</translation>
    </message>
    <message>
        <source>Сохранить шаблон</source>
        <translation>Сохранить шаблон</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Установить шаблон</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Удалить шаблон</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Указанный файл не найден. Будет открыт файл по-умолчанию.</source>
        <translation>Файл не найден.</translation>
    </message>
    <message>
        <source>Конфигурационный файл обновлён.</source>
        <translation>Конфигурационный файл обновлён.</translation>
    </message>
    <message>
        <source>Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку доступа.</source>
        <translation>Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку доступа.</translation>
    </message>
    <message>
        <source>Enter a name for the template. No file was changed.</source>
        <translation>Введите имя шаблона. Ни один файл не изменён.</translation>
    </message>
    <message>
        <source>A template name cannot contain &quot;/&quot;. No file was changed.</source>
        <translation>Имя шаблона не может содержать «/». Ни один файл не изменён.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; cannot be template names. No file was changed.</source>
        <translation>«.» и «..» не могут быть именами шаблонов. Ни один файл не изменён.</translation>
    </message>
    <message>
        <source>The template name is not valid.</source>
        <translation>Недопустимое имя шаблона.</translation>
    </message>
    <message>
        <source>The file is too large to edit.</source>
        <translation>Файл слишком велик для редактирования.</translation>
    </message>
    <message>
        <source>Only the first %1 bytes of this file were loaded. Saving would cut off the rest, so nothing was saved.</source>
        <translation>Загружены только первые %1 байт этого файла. Сохранение обрезало бы остальное, поэтому ничего не сохранено.</translation>
    </message>
    <message>
        <source>The file cannot be edited here.</source>
        <translation>Этот файл нельзя редактировать здесь.</translation>
    </message>
    <message>
        <source>It holds bytes or characters that the editor cannot give back unchanged (it is not plain UTF-8 text). Saving would alter them, so nothing was saved.</source>
        <translation>Он содержит байты или символы, которые редактор не может вернуть без изменений (это не простой текст UTF-8). Сохранение изменило бы их, поэтому ничего не сохранено.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Не удалось сохранить файл.</translation>
    </message>
    <message>
        <source>Nothing on disk was changed.</source>
        <translation>На диске ничего не изменено.</translation>
    </message>
    <message>
        <source>The template could not be deleted.</source>
        <translation>Не удалось удалить шаблон.</translation>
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
