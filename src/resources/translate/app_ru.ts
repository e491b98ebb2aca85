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
    <name>AccessPoint</name>
    <message>
        <source>The IP range for clients ended at %1, the network&apos;s broadcast address, which no client can be given; it now ends at %2, which serves the same clients.</source>
        <translation>Диапазон IP для клиентов заканчивался на %1, широковещательном адресе сети, который нельзя выдать ни одному клиенту; теперь он заканчивается на %2 и обслуживает тех же клиентов.</translation>
    </message>
    <message>
        <source>The access point is up already; nothing was changed.</source>
        <translation>Точка доступа уже включена; ничего не изменено.</translation>
    </message>
    <message>
        <source>The access point is down already; nothing was changed.</source>
        <translation>Точка доступа уже отключена; ничего не изменено.</translation>
    </message>
    <message>
        <source>The activation or deactivation did not end in time (%1 s); the close steps were left out and the host was left as it is.</source>
        <translation>Включение или отключение не завершилось вовремя (%1 с); шаги закрытия пропущены, система оставлена как есть.</translation>
    </message>
    <message>
        <source>Another instance of the program is activating or deactivating the access point; the close steps wait for it to end...</source>
        <translation>Другой экземпляр программы включает или отключает точку доступа; шаги закрытия ждут его завершения...</translation>
    </message>
    <message>
        <source>Another instance of the program did not end its activation or deactivation in time (%1 s); the close steps were left out and the host was left as it is.</source>
        <translation>Другой экземпляр программы не завершил включение или отключение вовремя (%1 с); шаги закрытия пропущены, система оставлена как есть.</translation>
    </message>
</context>
<context>
    <name>ActivateAP</name>
    <message>
        <source>Activate system</source>
        <translation>Система запуска</translation>
    </message>
    <message>
        <source>Preparation of the device has successfully completed</source>
        <translation>Устройство готово к настройке</translation>
    </message>
    <message>
        <source>Address setting is completed</source>
        <translation>Настройка устройства завершена</translation>
    </message>
    <message>
        <source>The device is ready for use</source>
        <translation>Устройство готово к использованию</translation>
    </message>
    <message>
        <source>The device is not ready for use!</source>
        <translation>Устройство не готово к использованию!</translation>
    </message>
    <message>
        <source>IP Forward is successfully activated</source>
        <translation>IP Forward включён</translation>
    </message>
    <message>
        <source>Failed to activate IP Forvard!</source>
        <translation>Ошибка включения IP Forward!</translation>
    </message>
    <message>
        <source>NAT is successfully activated</source>
        <translation>NAT установлен</translation>
    </message>
    <message>
        <source>DNSMASQ successfully launched</source>
        <translation>DNSMASQ успешно запущен</translation>
    </message>
    <message>
        <source>Failed to start DNSMASQ!</source>
        <translation>Ошибка запуска DNSMASQ!</translation>
    </message>
    <message>
        <source>Hostapd successfully launched</source>
        <translation>Hostapd успешно запущен</translation>
    </message>
    <message>
        <source>Failed to start Hostapd!</source>
        <translation>Ошибка запуска Hostapd!</translation>
    </message>
    <message>
        <source>AP is running!
</source>
        <translation>Точка доступа успешно запущена!</translation>
    </message>
    <message>
        <source>AP is NOT running!
</source>
        <translation>Точка доступа не запущена!</translation>
    </message>
    <message>
        <source>AP successfully activated</source>
        <translation>Точка доступа запущена</translation>
    </message>
    <message>
        <source>Activation sequence is completed</source>
        <translation>Последовательность активации завершена</translation>
    </message>
    <message>
        <source>DNSMASQ was already running and is restarted to read the new configuration</source>
        <translation>DNSMASQ уже был запущен и перезапускается, чтобы прочитать новую конфигурацию</translation>
    </message>
    <message>
        <source>Hostapd was already running and is restarted to read the new configuration</source>
        <translation>Hostapd уже был запущен и перезапускается, чтобы прочитать новую конфигурацию</translation>
    </message>
    <message>
        <source>Failed to start DNSMASQ! Its own messages are in the log.</source>
        <translation>Ошибка запуска DNSMASQ! Его собственные сообщения — в журнале.</translation>
    </message>
    <message>
        <source>Failed to start Hostapd! Its own messages are in the log.</source>
        <translation>Ошибка запуска Hostapd! Его собственные сообщения — в журнале.</translation>
    </message>
    <message>
        <source>Failed to activate NAT! The firewall&apos;s own words are in the log.</source>
        <translation>Не удалось включить NAT! Сообщения брандмауэра — в журнале.</translation>
    </message>
    <message>
        <source>IPv6 for clients is set up: %1 on %2, NAT66 towards %3</source>
        <translation>IPv6 для клиентов настроен: %1 на %2, NAT66 в сторону %3</translation>
    </message>
    <message>
        <source>IPv6 for clients could not be set up, so the access point serves IPv4 only; the reason is in the log.</source>
        <translation>Не удалось настроить IPv6 для клиентов, поэтому точка доступа обслуживает только IPv4; причина — в журнале.</translation>
    </message>
</context>
<context>
    <name>CardSummary</name>
    <message>
        <source>Card</source>
        <translation>Карта</translation>
    </message>
    <message>
        <source>The driver &quot;%1&quot; uses no radio: there is no card to ask.</source>
        <translation>Драйвер «%1» не использует радио: спрашивать некого.</translation>
    </message>
    <message>
        <source>No wireless card answers for the interface &quot;%1&quot;. Choose the wireless interface on the access point tab.</source>
        <translation>Для интерфейса «%1» не отвечает ни одна беспроводная карта. Выберите беспроводной интерфейс на вкладке точки доступа.</translation>
    </message>
    <message>
        <source>%1, driver %2</source>
        <translation>%1, драйвер %2</translation>
    </message>
    <message>
        <source>2.4 GHz</source>
        <translation>2,4 ГГц</translation>
    </message>
    <message>
        <source>5 GHz</source>
        <translation>5 ГГц</translation>
    </message>
    <message>
        <source>6 GHz</source>
        <translation>6 ГГц</translation>
    </message>
    <message>
        <source>60 GHz</source>
        <translation>60 ГГц</translation>
    </message>
    <message>
        <source>%1 (channels %2)</source>
        <translation>%1 (каналы %2)</translation>
    </message>
    <message>
        <source>Bands</source>
        <translation>Диапазоны</translation>
    </message>
    <message>
        <source>Access point</source>
        <translation>Точка доступа</translation>
    </message>
    <message>
        <source>This card cannot be an access point.</source>
        <translation>Эта карта не может быть точкой доступа.</translation>
    </message>
    <message>
        <source>Access point on %1</source>
        <translation>Точка доступа в %1</translation>
    </message>
    <message>
        <source>not possible in %1: the card may not start a network on any channel of this band there (no initiating radiation, or radar detection needed).</source>
        <translation>невозможна в стране %1: там карта не может начать сеть ни на одном канале этого диапазона (запрет излучения первой или нужно обнаружение радаров).</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>modes %1; channels %2 in %3</source>
        <translation>режимы %1; каналы %2 в стране %3</translation>
    </message>
    <message>
        <source>Automatic channel</source>
        <translation>Автоматический канал</translation>
    </message>
    <message>
        <source>possible: the driver reports how busy each channel is.</source>
        <translation>возможен: драйвер сообщает загрузку каждого канала.</translation>
    </message>
    <message>
        <source>not possible: the driver does not report how busy each channel is.</source>
        <translation>невозможен: драйвер не сообщает загрузку каналов.</translation>
    </message>
    <message>
        <source>No: while it is an access point, this card cannot also be connected to another network.</source>
        <translation>Нет: пока карта работает точкой доступа, она не может быть подключена к другой сети.</translation>
    </message>
    <message>
        <source>Yes, on one channel: the access point must use the channel of the network the card is connected to.</source>
        <translation>Да, на одном канале: точка доступа должна работать на канале сети, к которой подключена карта.</translation>
    </message>
    <message>
        <source>Yes, on up to %1 different channels.</source>
        <translation>Да, на %1 разных каналах.</translation>
    </message>
    <message>
        <source>Access point and connection at once</source>
        <translation>Точка доступа и подключение одновременно</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>world (00): the strictest rules, until a country is set</source>
        <translation>мир (00): самые строгие правила, пока страна не задана</translation>
    </message>
    <message>
        <source>- set by the card itself, which may ignore the country chosen here</source>
        <translation>— задаётся самой картой, которая может не учитывать выбранную здесь страну</translation>
    </message>
    <message>
        <source>Regulatory domain in force</source>
        <translation>Действующий регуляторный домен</translation>
    </message>
</context>
<context>
    <name>ClientControl</name>
    <message>
        <source>&quot;%1&quot; is no MAC address: no client was disconnected.</source>
        <translation>«%1» не является MAC-адресом: ни один клиент не отсоединён.</translation>
    </message>
    <message>
        <source>the hostapd file in use names no control interface</source>
        <translation>используемый файл hostapd не задаёт управляющий интерфейс</translation>
    </message>
    <message>
        <source>%1 was disconnected.</source>
        <translation>%1 отсоединён.</translation>
    </message>
    <message>
        <source>%1 could not be disconnected: %2</source>
        <translation>Не удалось отсоединить %1: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: nothing was blocked.</source>
        <translation>«%1» не является MAC-адресом: ничего не заблокировано.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: nothing was let back in.</source>
        <translation>«%1» не является MAC-адресом: ничего не разблокировано.</translation>
    </message>
    <message>
        <source>%1 is blocked: the access point refuses it until it is let back in.</source>
        <translation>%1 заблокирован: точка доступа отказывает ему, пока его снова не впустят.</translation>
    </message>
    <message>
        <source>%1 is let back in: it may join the access point again.</source>
        <translation>%1 снова впущен: он может снова подключиться к точке доступа.</translation>
    </message>
    <message>
        <source>%1 is on the blocked list, but: %2</source>
        <translation>%1 внесён в список заблокированных, но: %2</translation>
    </message>
    <message>
        <source>%1 is off the blocked list, but: %2</source>
        <translation>%1 удалён из списка заблокированных, но: %2</translation>
    </message>
    <message>
        <source>%1 is blocked: the access point refuses it from its next start until it is let back in.</source>
        <translation>%1 заблокирован: точка доступа не будет пускать его после следующего запуска, пока его не пустят снова.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Asked to end: the sequence was carried out to its end first.</source>
        <translation>Получен запрос на завершение: сначала последовательность была доведена до конца.</translation>
    </message>
    <message>
        <source>The access point was not activated.</source>
        <translation>Точка доступа не активирована.</translation>
    </message>
    <message>
        <source>The access point was not deactivated.</source>
        <translation>Точка доступа не отключена.</translation>
    </message>
    <message>
        <source>Network: %1</source>
        <translation>Сеть: %1</translation>
    </message>
    <message>
        <source>Passphrase: hidden (--show-passphrase shows it)</source>
        <translation>Пароль: скрыт (--show-passphrase показывает его)</translation>
    </message>
    <message>
        <source>Passphrase: %1</source>
        <translation>Пароль: %1</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation>Неизвестный параметр «%1».</translation>
    </message>
    <message>
        <source>%1 and %2 go with an action: --status or --share.</source>
        <translation>%1 и %2 указываются вместе с действием: --status или --share.</translation>
    </message>
    <message>
        <source>%1 goes with --status only.</source>
        <translation>%1 указывается только вместе с --status.</translation>
    </message>
    <message>
        <source>%1 goes with --share only.</source>
        <translation>%1 указывается только вместе с --share.</translation>
    </message>
    <message>
        <source>&quot;%1 --help&quot; lists the options.</source>
        <translation>«%1 --help» перечисляет параметры.</translation>
    </message>
    <message>
        <source>Run as the superuser, the program takes no other arguments than these options and the window&apos;s
-su: any other, the toolkit&apos;s own (-platformpluginpath, -plugin, -style...) included, is refused
with exit status 2 before anything is done.
</source>
        <translation>Запущенная с правами суперпользователя, программа не принимает других аргументов, кроме этих
параметров и -su для окна: любой другой, включая параметры библиотеки интерфейса (-platformpluginpath,
-plugin, -style...), отклоняется с кодом завершения 2, прежде чем что-либо будет сделано.
</translation>
    </message>
    <message>
        <source>Run as the superuser, %1 takes only its own arguments: &quot;%2&quot; is not one of them, so nothing was done. The toolkit&apos;s options (-platform, -style and the like) are refused too, as they could make it load someone else&apos;s code with the superuser&apos;s rights; &quot;%1 --help&quot; lists the program&apos;s own.</source>
        <translation>Запущенная с правами суперпользователя, программа %1 принимает только свои собственные аргументы: «%2» не из их числа, поэтому ничего не сделано. Параметры библиотеки интерфейса (-platform, -style и подобные) тоже не принимаются: с их помощью программу можно заставить загрузить чужой код с правами суперпользователя; «%1 --help» перечисляет собственные параметры программы.</translation>
    </message>
    <message>
        <source>Only one of --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, --help and --version may be given.</source>
        <translation>Можно указать только один из параметров --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, --help и --version.</translation>
    </message>
    <message>
        <source>%1 needs a client&apos;s MAC address.</source>
        <translation>%1 требует MAC-адрес клиента.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: six pairs of hexadecimal digits joined by &quot;:&quot; (02:aa:00:00:00:01, say).</source>
        <translation>«%1» — не MAC-адрес: нужны шесть пар шестнадцатеричных цифр, разделённых «:» (например, 02:aa:00:00:00:01).</translation>
    </message>
    <message>
        <source>%1 takes one client.</source>
        <translation>%1 принимает одного клиента.</translation>
    </message>
    <message>
        <source>--activate on an access point that is up and --deactivate on one that is down say so,
change nothing and end with 0. Status 3 changes nothing either.
</source>
        <translation>--activate для включённой точки доступа и --deactivate для отключённой сообщают об этом,
ничего не меняют и завершаются с кодом 0. Код 3 тоже ничего не меняет.
</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]
Turns a wireless interface into a Wi-Fi access point. Without an option the window opens.

  --activate         bring the access point up and leave it running
  --deactivate       take the access point down and put the host back as it was
  --status [--json]  print the state of the access point&apos;s parts, its clients and the
                     interface&apos;s traffic (--json: as one JSON object)
  --share [--show-passphrase]
                     print the network&apos;s QR code and its Wi-Fi text, the passphrase
                     hidden unless --show-passphrase is given
  --disconnect MAC   send the client with this MAC address away (it may join again)
  --block MAC        block the device: the access point sends it away and refuses it
  --let-back MAC     let a blocked device join again
  --help             print this help
  --version          print the version

Run as an ordinary user, --status answers from what anyone may read and marks what it
could not; the other actions ask for the superuser&apos;s rights first (pkexec).
Exit status: 0 done; 1 failed; 2 wrong options; 3 another instance&apos;s activation or
deactivation did not end in time; 4 the superuser&apos;s rights were not obtained.
</source>
        <translation>Использование: %1 [ПАРАМЕТР]
Превращает беспроводной интерфейс в точку доступа Wi-Fi. Без параметров открывается окно.

  --activate         запустить точку доступа и оставить её работать
  --deactivate       отключить точку доступа и вернуть систему в прежнее состояние
  --status [--json]  показать состояние частей точки доступа, её клиентов и трафик
                     интерфейса (--json: одним объектом JSON)
  --share [--show-passphrase]
                     показать QR-код сети и её текст Wi-Fi; пароль скрыт,
                     если не указан --show-passphrase
  --disconnect MAC   отсоединить клиента с этим MAC-адресом (он может подключиться снова)
  --block MAC        заблокировать устройство: точка доступа отсоединяет и не пускает его
  --let-back MAC     снова впустить заблокированное устройство
  --help             показать эту справку
  --version          показать версию

Запущенная обычным пользователем, --status отвечает по тому, что может прочитать любой, и отмечает
то, что прочитать не удалось; остальные действия сначала запрашивают права суперпользователя (pkexec).
Код завершения: 0 выполнено; 1 ошибка; 2 неверные параметры; 3 запуск или отключение другим
экземпляром не завершились вовремя; 4 права суперпользователя не получены.
</translation>
    </message>
</context>
<context>
    <name>DialogIndicator</name>
    <message>
        <source>Working...</source>
        <translation>Выполняется...</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Process...</source>
        <translation>Process...</translation>
    </message>
</context>
<context>
    <name>DisActiveAP</name>
    <message>
        <source>Disactivate system</source>
        <translation>Система отключения</translation>
    </message>
    <message>
        <source>The device is successfully disabled</source>
        <translation>Устройство успешно отключено</translation>
    </message>
    <message>
        <source>DNSMASQ is disabled successfully</source>
        <translation>DNSMASQ успешно отключен</translation>
    </message>
    <message>
        <source>Failed to disable the DNSMASQ!</source>
        <translation>Ошибка отключения DNSMASQ!</translation>
    </message>
    <message>
        <source>Hostapd is disabled successfully</source>
        <translation>Hostapd успешно отключен</translation>
    </message>
    <message>
        <source>Failed to disable the Hostapd!</source>
        <translation>Ошибка отключения Hostapd!</translation>
    </message>
    <message>
        <source>IP Forward successfully disabled</source>
        <translation>IP Forward успешно отключен</translation>
    </message>
    <message>
        <source>Failed to disable the IP Forward!</source>
        <translation>Ошибка отключения  IP Forward!</translation>
    </message>
    <message>
        <source>AP successfully deactivated</source>
        <translation>Точка доступа успешно отключена</translation>
    </message>
    <message>
        <source>Shutdown sequence is completed</source>
        <translation>Последовательность отключения завершена</translation>
    </message>
    <message>
        <source>IP forwarding stays on, as it was before the access point was activated</source>
        <translation>IP-пересылка остаётся включённой, как было до активации точки доступа</translation>
    </message>
    <message>
        <source>IP forwarding stays on: no activation of the access point switched it on</source>
        <translation>Пересылка IP остаётся включённой: её включила не активация точки доступа</translation>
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
        <source>It holds bytes or characters that the editor would not write back as they are (text that is not UTF-8, carriage returns, no-break spaces or Unicode separators). Saving would alter them, so nothing was saved.</source>
        <translation>Он содержит байты или символы, которые редактор не может записать обратно без изменений (текст не в UTF-8, возвраты каретки, неразрывные пробелы или разделители Unicode). Сохранение изменило бы их, поэтому ничего не сохранено.</translation>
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
    <message>
        <source>Aeriso adds the lines this template lacks to the generated file: %1. They make dnsmasq listen on the access point&apos;s interface only and answer new clients at once.</source>
        <translation>Aeriso добавляет в создаваемый файл строки, которых нет в этом шаблоне: %1. С ними dnsmasq слушает только интерфейс точки доступа и сразу отвечает новым клиентам.</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Редактор</translation>
    </message>
    <message>
        <source>With IPv6 for clients on, Aeriso adds these lines the template lacks to the generated file: %1. They announce the access point&apos;s IPv6 network to clients and name its DNS server.</source>
        <translation>При включённом IPv6 для клиентов Aeriso добавляет в создаваемый файл строки, которых нет в шаблоне: %1. Они объявляют клиентам IPv6-сеть точки доступа и называют её DNS-сервер.</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>%1 Events are not written to the log.</source>
        <translation>%1 События не записываются в журнал.</translation>
    </message>
    <message>
        <source>The event log could not be written to %1: %2.</source>
        <translation>Не удалось записать журнал событий в %1: %2.</translation>
    </message>
</context>
<context>
    <name>FirewallOpening</name>
    <message>
        <source>firewalld did not let %1 into its zone &quot;%2&quot;, so clients may get no address: %3</source>
        <translation>firewalld не добавил %1 в свою зону &quot;%2&quot;, поэтому клиенты могут не получить адрес: %3</translation>
    </message>
    <message>
        <source>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation takes it out again.</source>
        <translation>firewalld: %1 находится в зоне &quot;%2&quot;, пока работает точка доступа, чтобы её клиенты могли обращаться к DHCP и DNS; деактивация уберёт его оттуда.</translation>
    </message>
    <message>
        <source>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation puts it back into the zone &quot;%3&quot;.</source>
        <translation>firewalld: %1 находится в зоне &quot;%2&quot;, пока работает точка доступа, чтобы её клиенты могли обращаться к DHCP и DNS; деактивация вернёт его в зону &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>The firewall drops what clients send to the access point itself: DHCP (UDP 67) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</source>
        <translation>Брандмауэр отбрасывает то, что клиенты отправляют самой точке доступа: на %1 открыты DHCP (UDP 67) и DNS (UDP и TCP 53); деактивация снова их закроет.</translation>
    </message>
    <message>
        <source>firewalld did not take %1 out of the zone &quot;%2&quot;: %3</source>
        <translation>firewalld не убрал %1 из зоны &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>firewalld: %1 has left the zone &quot;%2&quot;.</source>
        <translation>firewalld: %1 выведен из зоны &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>firewalld: %1 is back in the zone &quot;%2&quot;.</source>
        <translation>firewalld: %1 снова в зоне &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The firewall drops what IPv6 clients send to the access point itself: router and neighbour solicitations (ICMPv6), DHCPv6 (UDP 547) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</source>
        <translation>Брандмауэр отбрасывает то, что IPv6-клиенты отправляют самой точке доступа: на %1 открыты запросы маршрутизатора и соседей (ICMPv6), DHCPv6 (UDP 547) и DNS (UDP и TCP 53); деактивация снова их закроет.</translation>
    </message>
</context>
<context>
    <name>GeneratedFiles</name>
    <message>
        <source>%1 held text of your own: it is kept as %2, readable by root only.</source>
        <translation>В файле %1 был ваш собственный текст: он сохранён как %2 (его может читать только root).</translation>
    </message>
    <message>
        <source>%1 held text of your own: it is kept already as %2.</source>
        <translation>В файле %1 был ваш собственный текст: он уже сохранён как %2.</translation>
    </message>
    <message>
        <source>Aeriso added the lines the client settings need at the end of %1: %2.</source>
        <translation>Aeriso добавил в конец файла %1 строки, нужные для настроек клиентов: %2.</translation>
    </message>
</context>
<context>
    <name>GetRoot</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Для работы этому приложению необходимы привелегии суперпользователя. Пожалуйста, выберите способ получения привелегий суперпользователя:</source>
        <translation>Для работы этому приложению необходимы привелегии суперпользователя. Пожалуйста, выберите способ получения привелегий суперпользователя:</translation>
    </message>
    <message>
        <source>Gnome (gksu)</source>
        <translation>Gnome (gksu)</translation>
    </message>
    <message>
        <source>KDE (kdesudo)</source>
        <translation>KDE (kdesudo)</translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation>Запуск</translation>
    </message>
</context>
<context>
    <name>HostChanges</name>
    <message>
        <source>The undo record was not used: %1</source>
        <translation>Журнал отмены не использован: %1</translation>
    </message>
    <message>
        <source>The undo record could not be written; this change stays after deactivation. %1</source>
        <translation>Не удалось записать журнал отмены; это изменение останется после деактивации. %1</translation>
    </message>
    <message>
        <source>The firewall drops forwarded traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</source>
        <translation>Брандмауэр отбрасывает пересылаемый трафик: добавлены правила, пропускающие клиентов %1 (%2); деактивация их удалит.</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; added for the access point has been removed.</source>
        <translation>Правило брандмауэра &quot;%1&quot;, добавленное для точки доступа, удалено.</translation>
    </message>
    <message>
        <source>The address %1 set on %2 for the access point has been removed.</source>
        <translation>Адрес %1, назначенный %2 для точки доступа, удалён.</translation>
    </message>
    <message>
        <source>The address %1 set on %2 for the access point has been removed; %2 has its earlier address %3 again.</source>
        <translation>Адрес %1, назначенный %2 для точки доступа, удалён; у %2 снова прежний адрес %3.</translation>
    </message>
    <message>
        <source>IP forwarding has been switched off again, as it was before the access point was activated.</source>
        <translation>IP-пересылка снова выключена, как было до активации точки доступа.</translation>
    </message>
    <message>
        <source>The empty firewall table &quot;%1&quot; could not be removed: %2</source>
        <translation>Не удалось удалить пустую таблицу брандмауэра &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The activation failed: what it had changed on the host has been put back.</source>
        <translation>Активация не удалась: всё, что она изменила в системе, возвращено как было.</translation>
    </message>
    <message>
        <source>iptables could not look for the firewall rule &quot;%1&quot;: %2</source>
        <translation>iptables не смог проверить правило брандмауэра &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>iptables could not add the firewall rule &quot;%1&quot;: %2</source>
        <translation>iptables не смог добавить правило брандмауэра &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; added for the access point was gone already.</source>
        <translation>Правило брандмауэра &quot;%1&quot;, добавленное для точки доступа, уже было удалено.</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; could not be looked for, so it stays until the next try: %2</source>
        <translation>Правило брандмауэра &quot;%1&quot; не удалось проверить, поэтому оно остаётся до следующей попытки: %2</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; could not be removed, so it stays until the next try: %2</source>
        <translation>Правило брандмауэра &quot;%1&quot; не удалось удалить, поэтому оно остаётся до следующей попытки: %2</translation>
    </message>
    <message>
        <source>%1 has its earlier address %2 again.</source>
        <translation>%1 снова имеет прежний адрес %2.</translation>
    </message>
    <message>
        <source>A daemon of the access point would not stop, so what activation changed on the host stays until the next deactivation or close.</source>
        <translation>Служба точки доступа не остановилась, поэтому изменения, сделанные активацией, останутся до следующей деактивации или закрытия программы.</translation>
    </message>
    <message>
        <source>The kernel switch %1 could not be read.</source>
        <translation>Не удалось прочитать параметр ядра %1.</translation>
    </message>
    <message>
        <source>The kernel did not set %1 to %2: %3</source>
        <translation>Ядро не установило %1 в %2: %3</translation>
    </message>
    <message>
        <source>IPv6 cannot be switched on for the interface &quot;%1&quot;.</source>
        <translation>Для интерфейса «%1» нельзя включить IPv6.</translation>
    </message>
    <message>
        <source>%1 goes on taking router advertisements while IPv6 forwarding is on (accept_ra 2 for the run instead of 1), so that the host keeps its own IPv6 default route; deactivation sets it back.</source>
        <translation>%1 продолжает принимать объявления маршрутизатора при включённой пересылке IPv6 (accept_ra 2 на время работы вместо 1), чтобы у компьютера остался собственный маршрут IPv6 по умолчанию; деактивация вернёт прежнее значение.</translation>
    </message>
    <message>
        <source>The address %1 cannot be set on %2.</source>
        <translation>Адрес %1 нельзя назначить %2.</translation>
    </message>
    <message>
        <source>The address %1 could not be set on %2: %3</source>
        <translation>Не удалось назначить адрес %1 интерфейсу %2: %3</translation>
    </message>
    <message>
        <source>The firewall drops forwarded IPv6 traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</source>
        <translation>Брандмауэр отбрасывает пересылаемый трафик IPv6: добавлены правила, пропускающие клиентов %1 (%2); деактивация их удалит.</translation>
    </message>
    <message>
        <source>The kernel did not set %1 back to %2, so it stays until the next try: %3</source>
        <translation>Ядро не вернуло %1 значение %2, поэтому оно останется до следующей попытки: %3</translation>
    </message>
    <message>
        <source>IPv6 forwarding has been switched off again, as it was before the access point was activated.</source>
        <translation>Пересылка IPv6 снова выключена, как было до активации точки доступа.</translation>
    </message>
    <message>
        <source>%1 is %2 again, as it was before the access point was activated.</source>
        <translation>%1 снова равен %2, как было до активации точки доступа.</translation>
    </message>
</context>
<context>
    <name>HostCommand</name>
    <message>
        <source>%1 could not be started</source>
        <translation>%1 не удалось запустить</translation>
    </message>
    <message>
        <source>%1 ended with status %2</source>
        <translation>%1 завершился с кодом %2</translation>
    </message>
</context>
<context>
    <name>LogSystem</name>
    <message>
        <source>Журнал</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>Дата:</translation>
    </message>
    <message>
        <source>Стереть</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Отправитель</source>
        <translation>Отправитель</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>Инфо</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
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
        <source>&lt;h3&gt;&lt;font color=&quot;green&quot;&gt;Активировано&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;green&quot;&gt;Включена&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color=&quot;red&quot;&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;red&quot;&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</translation>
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
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Configs created succesfully.</source>
        <translation>Настройки успешно созданы.</translation>
    </message>
    <message>
        <source>Configs could not be created: %1</source>
        <translation>Не удалось создать конфигурационные файлы: %1</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>Выполняется... </translation>
    </message>
    <message>
        <source>DNSMAQS уже используется</source>
        <translation>DNSMAQS уже используется</translation>
    </message>
    <message>
        <source>1. Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как локальный DNS. 
Для корректной работы программы необходимо отключить локальный DNS. 
Перед тем, как продолжить, пожалуйста, закройте все соединения с Интернет. 
Продолжить?</source>
        <translation>Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как локальный DNS. Для корректной работы программы необходимо отключить локальный DNS. Перед тем, как продолжить, пожалуйста, закройте все соединения с Интернет. Продолжить?</translation>
    </message>
    <message>
        <source>Работа программы невозможна</source>
        <translation>Работа программы невозможна</translation>
    </message>
    <message>
        <source>2. Для работы программе нужно иметь полный доступ к DNSMASQ.</source>
        <translation>Для работы программе нужно иметь полный доступ к DNSMASQ.</translation>
    </message>
    <message>
        <source>DNS is disable succesfully</source>
        <translation>DNS успешно отключен</translation>
    </message>
    <message>
        <source>Error edit Hostapd file.</source>
        <translation>Ошибка редактирования файла запуска Hostapd.</translation>
    </message>
    <message>
        <source>Hostapd Startup Script will be edited.</source>
        <translation>Сценарий запуска Хостапд был успешно исправлен.</translation>
    </message>
    <message>
        <source>An earlier run left the access point&apos;s changes to the host in place; deactivation or closing the program puts them back.</source>
        <translation>Предыдущий запуск оставил изменения системы, сделанные для точки доступа; деактивация или закрытие программы вернёт всё как было.</translation>
    </message>
    <message>
        <source>Поделиться</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>В сети</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Поделиться сетью</source>
        <translation>Поделиться сетью</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Associated</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Клиенты</translation>
    </message>
    <message>
        <source>Further changes to the client list not logged: %1</source>
        <translation>Другие изменения списка клиентов не записаны: %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) joined the network</source>
        <translation>Клиент %1 (%2, %3) подключился к сети</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) left the network</source>
        <translation>Клиент %1 (%2, %3) покинул сеть</translation>
    </message>
    <message>
        <source>Client joined the network</source>
        <translation>Клиент подключился к сети</translation>
    </message>
    <message>
        <source>Client left the network</source>
        <translation>Клиент покинул сеть</translation>
    </message>
    <message>
        <source>The access point is up. Keep it running with the program in the tray, or exit and take the access point down?</source>
        <translation>Точка доступа работает. Оставить её работать, а программу — в системном лотке, или выйти и отключить точку доступа?</translation>
    </message>
    <message>
        <source>The answer is remembered; it can be changed in the options.</source>
        <translation>Ответ будет запомнен; изменить его можно в настройках.</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Работать в системном лотке</translation>
    </message>
    <message>
        <source>Exit and take the access point down</source>
        <translation>Выйти и отключить точку доступа</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The window was closed; the access point keeps running. The tray icon shows the window again or ends the program.</source>
        <translation>Окно закрыто; точка доступа продолжает работать. Значок в системном лотке снова показывает окно или завершает программу.</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Показать окно</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Bringing the access point up, as the options ask at start.</source>
        <translation>Точка доступа включается, как указано в настройках запуска.</translation>
    </message>
    <message>
        <source>Send the chosen client away; it may join again</source>
        <translation>Отсоединить выбранного клиента; он может подключиться снова</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отсоединить</translation>
    </message>
    <message>
        <source>Send the chosen client away and refuse it until it is let back in (Options, Clients)</source>
        <translation>Отсоединить выбранного клиента и не пускать его, пока его не пустят снова (Настройки, Клиенты)</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Заблокировать</translation>
    </message>
    <message>
        <source>Disconnect a client</source>
        <translation>Отсоединение клиента</translation>
    </message>
    <message>
        <source>Block a client</source>
        <translation>Блокировка клиента</translation>
    </message>
    <message>
        <source>Block %1? The access point sends it away and refuses it until you let it back in (Options, Clients).</source>
        <translation>Заблокировать %1? Точка доступа отсоединит его и не будет пускать, пока вы не пустите его снова (Настройки, Клиенты).</translation>
    </message>
    <message>
        <source>Let a device back in</source>
        <translation>Снятие блокировки</translation>
    </message>
    <message>
        <source>No device on the access point holds the lease of %1 now: hostapd lists no such station and the interface&apos;s neighbour table has no entry for its IP address. Disconnect and Block cannot act on it.</source>
        <translation>Сейчас ни одно устройство точки доступа не держит аренду %1: hostapd не знает такой станции, а в таблице соседей интерфейса нет записи для её IP-адреса. «Отсоединить» и «Заблокировать» не могут на неё действовать.</translation>
    </message>
    <message>
        <source>%1, device %2</source>
        <translation>%1, устройство %2</translation>
    </message>
    <message>
        <source>The DHCP request named %1, but the device that uses %2 is %3: Disconnect and Block act on %3.</source>
        <translation>В запросе DHCP указан %1, но адрес %2 использует устройство %3: «Отсоединить» и «Заблокировать» действуют на %3.</translation>
    </message>
    <message>
        <source>The access point is down: there is no client to act on.</source>
        <translation>Точка доступа отключена: нет клиента, с которым можно что-то сделать.</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) was sent away: it is blocked</source>
        <translation>Клиент %1 (%2, %3) отсоединён: он заблокирован</translation>
    </message>
    <message>
        <source>Whether the device is associated with the access point right now, as hostapd&apos;s control interface tells. Empty while that interface cannot be reached.</source>
        <translation>Подключено ли устройство к точке доступа сейчас, по данным управляющего интерфейса hostapd. Пусто, пока этот интерфейс недоступен.</translation>
    </message>
    <message>
        <source>Not known: hostapd&apos;s control interface cannot be reached (hostapd is not running, or its configuration file names no ctrl_interface).</source>
        <translation>Неизвестно: управляющий интерфейс hostapd недоступен (hostapd не запущен или в его файле настроек нет ctrl_interface).</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>IPv6 for clients: served, network %1, gateway %2</source>
        <translation>IPv6 для клиентов: предоставляется, сеть %1, шлюз %2</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (the interface does not hold the gateway&apos;s address %1)</source>
        <translation>IPv6 для клиентов: не предоставляется (у интерфейса нет адреса шлюза %1)</translation>
    </message>
    <message>
        <source>IPv6 for clients: off</source>
        <translation>IPv6 для клиентов: выключен</translation>
    </message>
</context>
<context>
    <name>Masks</name>
    <message>
        <source>%1 was not replaced, since no copy of it could be kept: %2</source>
        <translation>Файл %1 не заменён, так как не удалось сохранить его копию: %2</translation>
    </message>
    <message>
        <source>%1 was not replaced: Aeriso did not write it, and every name for a copy of it (%2 to %3) is taken.</source>
        <translation>Файл %1 не заменён: он записан не Aeriso, а все имена для его копии (от %2 до %3) заняты.</translation>
    </message>
    <message>
        <source>%1 was not replaced: Aeriso did not write it, and at %2 bytes it is too large to keep a copy of. Move it elsewhere, then save again.</source>
        <translation>Файл %1 не заменён: он записан не Aeriso, а при размере %2 байт он слишком велик, чтобы сохранить его копию. Переместите его в другое место и сохраните снова.</translation>
    </message>
    <message>
        <source>%1 was not replaced: it could not be read to keep a copy of it: %2.</source>
        <translation>Файл %1 не заменён: не удалось прочитать его, чтобы сохранить копию: %2.</translation>
    </message>
    <message>
        <source>Aeriso did not write %1: the file found there is kept as %2, readable by root only.</source>
        <translation>Файл %1 записан не Aeriso: найденный файл сохранён как %2 (его может читать только root).</translation>
    </message>
    <message>
        <source>Aeriso did not write %1: the file found there is kept already as %2.</source>
        <translation>Файл %1 записан не Aeriso: найденный файл уже сохранён как %2.</translation>
    </message>
</context>
<context>
    <name>NetworkManagerRelease</name>
    <message>
        <source>NetworkManager runs but could not be asked to leave %1 to the access point (%2); it is stopped while the access point runs and started again afterwards.</source>
        <translation>NetworkManager работает, но его не удалось попросить оставить %1 точке доступа (%2); он остановлен на время работы точки доступа и будет запущен снова после неё.</translation>
    </message>
    <message>
        <source>NetworkManager goes on running and leaves %1 to the access point until it is deactivated.</source>
        <translation>NetworkManager продолжает работать и оставляет %1 точке доступа до её деактивации.</translation>
    </message>
    <message>
        <source>NetworkManager has been started again.</source>
        <translation>NetworkManager снова запущен.</translation>
    </message>
    <message>
        <source>NetworkManager could not be given %1 back: %2</source>
        <translation>Не удалось вернуть %1 под управление NetworkManager: %2</translation>
    </message>
    <message>
        <source>NetworkManager manages %1 again.</source>
        <translation>NetworkManager снова управляет %1.</translation>
    </message>
</context>
<context>
    <name>OptionsWindow</name>
    <message>
        <source>Настройки приложения</source>
        <translation>Настройка приложения</translation>
    </message>
    <message>
        <source>Приложение</source>
        <translation>Основное</translation>
    </message>
    <message>
        <source>Параметры интерфейса</source>
        <translation>Параметры интерфейса</translation>
    </message>
    <message>
        <source>Интервал обновления трафика</source>
        <translation>Интервал обновления трафика</translation>
    </message>
    <message>
        <source>Интервал обновления списка клиентов</source>
        <translation>Интервал обновления списка клиентов</translation>
    </message>
    <message>
        <source>Язык приложения</source>
        <translation>Язык приложения</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>Системный</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Настройки Hostapd</source>
        <translation>Точка доступа</translation>
    </message>
    <message>
        <source>Параметры точки доступа</source>
        <translation>Параметры точки доступа</translation>
    </message>
    <message>
        <source>IP сети</source>
        <translation>IP сети</translation>
    </message>
    <message>
        <source>000.000.000.000</source>
        <translation>000.000.000.000</translation>
    </message>
    <message>
        <source>Маска подсети</source>
        <translation>Маска подсети</translation>
    </message>
    <message>
        <source>Интерфейс</source>
        <translation>Устройство WiFi для точки доступа</translation>
    </message>
    <message>
        <source>SSID (имя точки доступа)</source>
        <translation>SSID (имя точки доступа)</translation>
    </message>
    <message>
        <source>Драйвер</source>
        <translation>Драйвер</translation>
    </message>
    <message>
        <source>Каналы</source>
        <translation>Каналы</translation>
    </message>
    <message>
        <source>Код страны</source>
        <translation>Код страны</translation>
    </message>
    <message>
        <source>Скрывать точку доступа</source>
        <translation>Скрывать точку доступа</translation>
    </message>
    <message>
        <source>Защита</source>
        <translation>Защита</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Пароль (от 8 до 16 знаков)</source>
        <translation>Пароль (от 8 до 16 знаков)</translation>
    </message>
    <message>
        <source>Настройки DHCP</source>
        <translation>Настройки DNSMASQ</translation>
    </message>
    <message>
        <source>Параметры сервера распределения IP адресов</source>
        <translation>Параметры сервера распределения IP адресов</translation>
    </message>
    <message>
        <source>Диапазон IP для клиентов</source>
        <translation>Диапазон IP для клиентов</translation>
    </message>
    <message>
        <source>Интерфейс для доступа в Интернет</source>
        <translation>Интерфейс для доступа в Интернет</translation>
    </message>
    <message>
        <source>Время аренды</source>
        <translation>Время аренды</translation>
    </message>
    <message>
        <source>10 минут</source>
        <translation>10 минут</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 минут</translation>
    </message>
    <message>
        <source>1 час</source>
        <translation>1 час</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 часа</translation>
    </message>
    <message>
        <source>6 часов</source>
        <translation>6 часов</translation>
    </message>
    <message>
        <source>12 часов</source>
        <translation>12 часов</translation>
    </message>
    <message>
        <source>DNS сервер</source>
        <translation>DNS сервер</translation>
    </message>
    <message>
        <source>Google OpenDNS (8.8.8.8)</source>
        <translation>Google OpenDNS (8.8.8.8)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Programm settings succesfully update.</source>
        <translation>Настройки программы успешно обновлены.</translation>
    </message>
    <message>
        <source>Programm settings set to default.</source>
        <translation>Настройки программы восстановлены до первоначальных.</translation>
    </message>
    <message>
        <source>Hostapd settings set to default.</source>
        <translation>Настройки Hostapd восстановлены до первоначальных.</translation>
    </message>
    <message>
        <source>DNSMASQ settings set to default.</source>
        <translation>Настройки DNSMASQ восстановлены до первоначальных.</translation>
    </message>
    <message>
        <source>Hostapd config succesfully update.</source>
        <translation>Настройки Hostapd успешно обновлены.</translation>
    </message>
    <message>
        <source>DNSMASQ config succesfully update.</source>
        <translation>Настройки DNSMASQ успешно обновлены.</translation>
    </message>
    <message>
        <source>Настройки успешно обновлены</source>
        <translation>Настройки успешно обновлены</translation>
    </message>
    <message>
        <source>Изменения вступят в силу после перезапуска приложения.</source>
        <translation>Изменения вступят в силу после перезапуска приложения.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Сброс данных</source>
        <translation>Сброс данных</translation>
    </message>
    <message>
        <source>Внимание! Все настройки будут сброшены до первоначальных. Продолжить?</source>
        <translation>Внимание! Все настройки будут сброшены до первоначальных. Продолжить?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Конфигурационный файл обновлён</source>
        <translation>Конфигурационный файл обновлён</translation>
    </message>
    <message>
        <source>Настройки Hostapd успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</source>
        <translation>Настройки Hostapd успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</translation>
    </message>
    <message>
        <source>Настройки DHCP успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</source>
        <translation>Настройки DNSMASQ успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</translation>
    </message>
    <message>
        <source>The password is not changed</source>
        <translation>Пароль не изменён</translation>
    </message>
    <message>
        <source>The password must have 8 to 16 characters. The previous password is kept.</source>
        <translation>Пароль должен содержать от 8 до 16 знаков. Сохранён прежний пароль.</translation>
    </message>
    <message>
        <source>Hostapd config could not be written: %1</source>
        <translation>Не удалось записать настройки Hostapd: %1</translation>
    </message>
    <message>
        <source>DNSMASQ config could not be written: %1</source>
        <translation>Не удалось записать настройки DNSMASQ: %1</translation>
    </message>
    <message>
        <source>The configuration file is not updated</source>
        <translation>Конфигурационный файл не обновлён</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>WPA/WPA2</source>
        <translation>WPA/WPA2</translation>
    </message>
    <message>
        <source>WPA3-SAE</source>
        <translation>WPA3-SAE</translation>
    </message>
    <message>
        <source>WPA2/WPA3</source>
        <translation>WPA2/WPA3</translation>
    </message>
    <message>
        <source>The access point settings are not saved</source>
        <translation>Настройки точки доступа не сохранены</translation>
    </message>
    <message>
        <source>The password must take 8 to 63 bytes; this one takes %1. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4). Nothing of this tab was saved.</source>
        <translation>Пароль должен занимать от 8 до 63 байт; этот занимает %1. Латинская буква, цифра или знак занимают один байт, другие символы — от 2 до 4 (буква кириллицы — 2, китайский иероглиф — 3, эмодзи — 4). Ничего из этой вкладки не сохранено.</translation>
    </message>
    <message>
        <source>The DHCP settings are not saved</source>
        <translation>Настройки DHCP не сохранены</translation>
    </message>
    <message>
        <source>The lease time &quot;%1&quot; is not one the access point knows. Choose one of these: %2. Nothing of this tab was saved.</source>
        <translation>Время аренды &quot;%1&quot; точке доступа неизвестно. Выберите одно из этих: %2. Ничего из этой вкладки не сохранено.</translation>
    </message>
    <message>
        <source>Диапазон, режим, ширина</source>
        <translation>Диапазон, режим, ширина</translation>
    </message>
    <message>
        <source>Диапазон частот</source>
        <translation>Диапазон частот</translation>
    </message>
    <message>
        <source>Ширина канала</source>
        <translation>Ширина канала</translation>
    </message>
    <message>
        <source>Беспроводная карта</source>
        <translation>Карта Wi-Fi</translation>
    </message>
    <message>
        <source>Что умеет карта точки доступа</source>
        <translation>Что умеет карта точки доступа</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Auto (the card&apos;s driver cannot survey channels)</source>
        <translation>Авто (драйвер карты не умеет оценивать каналы)</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 МГц</translation>
    </message>
    <message>
        <source>Closing the window with the access point up</source>
        <translation>Закрытие окна при работающей точке доступа</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>Спрашивать</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Работать в системном лотке</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Start with the access point up</source>
        <translation>Включать точку доступа при запуске</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Клиенты</translation>
    </message>
    <message>
        <source>Clients of the access point cannot reach each other, only the uplink: for a café or a guest network.</source>
        <translation>Клиенты точки доступа не видят друг друга, только выход в сеть: для кафе или гостевой сети.</translation>
    </message>
    <message>
        <source>Keep clients apart</source>
        <translation>Изолировать клиентов друг от друга</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>Не более</translation>
    </message>
    <message>
        <source>The access point refuses further clients while this many are connected.</source>
        <translation>Пока подключено столько клиентов, точка доступа не принимает новых.</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>без ограничений</translation>
    </message>
    <message>
        <source>clients at once</source>
        <translation>клиентов одновременно</translation>
    </message>
    <message>
        <source>Blocked devices</source>
        <translation>Заблокированные устройства</translation>
    </message>
    <message>
        <source>No device is blocked. Block one from the clients table of the main window.</source>
        <translation>Заблокированных устройств нет. Заблокировать устройство можно в таблице клиентов главного окна.</translation>
    </message>
    <message>
        <source>Let back in</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>Blocking, disconnecting, keeping clients apart and a limit need hostapd&apos;s control interface: the generated file then gets ctrl_interface=/run/hostapd, a folder only root can open. They take effect when the access point starts again; blocking and letting back in also reach a running access point at once.</source>
        <translation>Для блокировки, отсоединения, изоляции клиентов и ограничения их числа нужен управляющий интерфейс hostapd: в созданный файл добавляется ctrl_interface=/run/hostapd — папка, доступная только root. Изменения действуют после следующего запуска точки доступа; блокировка и разблокировка сразу доходят и до работающей точки доступа.</translation>
    </message>
    <message>
        <source>%1 is let back in: the access point takes it back when it starts again.</source>
        <translation>%1 разблокирован: точка доступа снова примет его после следующего запуска.</translation>
    </message>
    <message>
        <source>%1 is off the blocked list, but: %2</source>
        <translation>%1 удалён из списка заблокированных, но: %2</translation>
    </message>
    <message>
        <source>Client settings set to default.</source>
        <translation>Настройки клиентов сброшены по умолчанию.</translation>
    </message>
    <message>
        <source>Nothing of this tab was saved.</source>
        <translation>Ничего из этой вкладки не сохранено.</translation>
    </message>
    <message>
        <source>Save the changes?</source>
        <translation>Сохранить изменения?</translation>
    </message>
    <message>
        <source>What is changed on these tabs is not saved yet: %1.</source>
        <translation>Изменения на этих вкладках ещё не сохранены: %1.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>IPv6 for clients</source>
        <translation>IPv6 для клиентов</translation>
    </message>
    <message>
        <source>Clients get IPv6 addresses in the network below from router advertisements, DNS over IPv6 and, where the Internet interface has an IPv6 default route, the Internet over IPv6.</source>
        <translation>Клиенты получают IPv6-адреса из указанной ниже сети через объявления маршрутизатора, DNS по IPv6 и, если у интерфейса для доступа в Интернет есть маршрут IPv6 по умолчанию, доступ в Интернет по IPv6.</translation>
    </message>
    <message>
        <source>IPv6 addresses and DNS</source>
        <translation>IPv6-адреса и DNS</translation>
    </message>
    <message>
        <source>IPv6 network (/64)</source>
        <translation>Сеть IPv6 (/64)</translation>
    </message>
    <message>
        <source>The access point&apos;s IPv6 network, such as fd3c:29a0:5d60::/64: chosen at random once, so clients see the same network every time. Type another /64 to change it.</source>
        <translation>IPv6-сеть точки доступа, например fd3c:29a0:5d60::/64: выбирается случайно один раз, чтобы клиенты всегда видели одну и ту же сеть. Чтобы изменить её, введите другую сеть /64.</translation>
    </message>
</context>
<context>
    <name>Preflight</name>
    <message>
        <source>The interface %1 does not exist. Choose an existing wireless interface in the options, then activate again.</source>
        <translation>Интерфейс %1 не существует. Выберите существующий беспроводной интерфейс в настройках и активируйте снова.</translation>
    </message>
    <message>
        <source>The interface %1 is not a wireless interface. Choose a wireless interface in the options, then activate again.</source>
        <translation>Интерфейс %1 не является беспроводным. Выберите беспроводной интерфейс в настройках и активируйте снова.</translation>
    </message>
    <message>
        <source>The wireless card of %1 does not offer access point mode. Use a card whose driver supports it (&quot;iw list&quot; shows &quot;AP&quot; among its supported interface modes).</source>
        <translation>Беспроводная карта интерфейса %1 не поддерживает режим точки доступа. Используйте карту, драйвер которой его поддерживает (&quot;iw list&quot; показывает &quot;AP&quot; среди поддерживаемых режимов интерфейса).</translation>
    </message>
    <message>
        <source>The radio of %1 is switched off (soft block). Switch it on with &quot;rfkill unblock wifi&quot;, then activate again.</source>
        <translation>Радиомодуль %1 выключен (программная блокировка). Включите его командой &quot;rfkill unblock wifi&quot; и активируйте снова.</translation>
    </message>
    <message>
        <source>The radio of %1 is switched off by a hardware switch (hard block). Turn on the computer&apos;s wireless switch or key, then activate again.</source>
        <translation>Радиомодуль %1 выключен аппаратным переключателем (аппаратная блокировка). Включите переключатель или клавишу беспроводной связи на компьютере и активируйте снова.</translation>
    </message>
    <message>
        <source>UDP port %1 (%2) is already used by %3 (process %4) on an address the access point needs. Stop that program or make it free the port, then activate again.</source>
        <translation>UDP-порт %1 (%2) уже занят программой %3 (процесс %4) на адресе, нужном точке доступа. Остановите эту программу или освободите порт и активируйте снова.</translation>
    </message>
    <message>
        <source>UDP port %1 (%2) is already used on an address the access point needs, by a process that could not be found. Free the port, then activate again.</source>
        <translation>UDP-порт %1 (%2) уже занят на адресе, нужном точке доступа, процессом, который не удалось найти. Освободите порт и активируйте снова.</translation>
    </message>
    <message>
        <source>%1 is not installed. Install the Debian package %2 (apt install %2), then activate again.</source>
        <translation>%1 не установлен. Установите пакет Debian %2 (apt install %2) и активируйте снова.</translation>
    </message>
    <message>
        <source>The service script %1 is missing. Install the Debian package %2 (apt install %2), then activate again.</source>
        <translation>Сценарий службы %1 отсутствует. Установите пакет Debian %2 (apt install %2) и активируйте снова.</translation>
    </message>
    <message>
        <source>The Internet interface %1 does not exist: the access point will work, but its clients will have no Internet access. Choose the interface that leads to the Internet in the options.</source>
        <translation>Интернет-интерфейс %1 не существует: точка доступа будет работать, но у её клиентов не будет доступа в Интернет. Выберите в настройках интерфейс, ведущий в Интернет.</translation>
    </message>
    <message>
        <source>The Internet interface %1 has no default route: the access point will work, but its clients may have no Internet access. Connect %1 to the Internet first.</source>
        <translation>У интернет-интерфейса %1 нет маршрута по умолчанию: точка доступа будет работать, но её клиенты могут остаться без доступа в Интернет. Сначала подключите %1 к Интернету.</translation>
    </message>
    <message>
        <source>The firewall drops forwarded traffic (the FORWARD chain&apos;s policy is DROP, as Docker leaves it). Activation adds rules that let the clients of %1 through, and deactivation removes them again.</source>
        <translation>Брандмауэр отбрасывает пересылаемый трафик (политика цепочки FORWARD — DROP, как её оставляет Docker). Активация добавит правила, пропускающие клиентов %1, а деактивация снова их удалит.</translation>
    </message>
    <message>
        <source>The firewall drops what clients send to the access point itself (its INPUT chain drops, as ufw leaves it). Activation opens DHCP (UDP 67) and DNS (UDP and TCP 53) on %1, and deactivation closes them again.</source>
        <translation>Брандмауэр отбрасывает то, что клиенты отправляют самой точке доступа (его цепочка INPUT отбрасывает пакеты, как её оставляет ufw). Активация откроет DHCP (UDP 67) и DNS (UDP и TCP 53) на %1, а деактивация снова их закроет.</translation>
    </message>
    <message>
        <source>firewalld runs. Activation puts %1 into its zone &quot;trusted&quot; until deactivation (not permanently), so that clients get addresses and names.</source>
        <translation>firewalld работает. Активация помещает %1 в его зону &quot;trusted&quot; до деактивации (не навсегда), чтобы клиенты получали адреса и имена.</translation>
    </message>
    <message>
        <source>The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or 16 characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, a-f). Choose a protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), then activate again.</source>
        <translation>Сохранённая защита — WEP, но её ключ не подходит для сети WEP: в нём должно быть 5, 13 или 16 символов (латинские буквы, цифры, знаки и пробелы) или 10, 26 или 32 шестнадцатеричные цифры (0-9, a-f). Выберите защиту в настройках и сохраните её (WPA/WPA2 и более новые надёжнее WEP), затем активируйте снова.</translation>
    </message>
    <message>
        <source>%1 Correct the setting %2 in the options and save it, then activate again.</source>
        <translation>%1 Исправьте настройку %2 в настройках и сохраните её, затем активируйте снова.</translation>
    </message>
    <message>
        <source>IPv6 for clients is on, but the Internet interface %1 has no IPv6 default route: clients get IPv6 addresses on the access point&apos;s network only (no Internet over IPv6); IPv4 still takes them to the Internet.</source>
        <translation>IPv6 для клиентов включён, но у интерфейса Интернета %1 нет маршрута IPv6 по умолчанию: клиенты получат адреса IPv6 только в сети точки доступа (без Интернета по IPv6); в Интернет их по-прежнему выводит IPv4.</translation>
    </message>
</context>
<context>
    <name>RadioPlan</name>
    <message>
        <source>2.4 GHz</source>
        <translation>2,4 ГГц</translation>
    </message>
    <message>
        <source>5 GHz</source>
        <translation>5 ГГц</translation>
    </message>
    <message>
        <source>the regulatory domain in force</source>
        <translation>действующем регуляторном домене</translation>
    </message>
    <message>
        <source>The wireless card has no %1 band.</source>
        <translation>У беспроводной карты нет диапазона %1.</translation>
    </message>
    <message>
        <source>The wireless card has no %1 band; it has %2.</source>
        <translation>У беспроводной карты нет диапазона %1; у неё есть %2.</translation>
    </message>
    <message>
        <source>Mode %1 is not available on %2 with this wireless card; available: %3.</source>
        <translation>Режим %1 недоступен в диапазоне %2 с этой беспроводной картой; доступны: %3.</translation>
    </message>
    <message>
        <source>Automatic channel selection needs a driver that reports channel surveys, and this wireless card&apos;s driver does not; choose a channel: %1.</source>
        <translation>Автоматическому выбору канала нужен драйвер, сообщающий загрузку каналов, а драйвер этой карты этого не умеет; выберите канал: %1.</translation>
    </message>
    <message>
        <source>No channel of %1 may be used for an access point in %2 with this wireless card.</source>
        <translation>Ни один канал диапазона %1 нельзя использовать для точки доступа в стране %2 с этой беспроводной картой.</translation>
    </message>
    <message>
        <source>Channel %1 may not be used for an access point on %2 in %3; allowed: %4.</source>
        <translation>Канал %1 нельзя использовать для точки доступа в диапазоне %2 в стране %3; разрешены: %4.</translation>
    </message>
    <message>
        <source>A width of %1 MHz is not possible for mode %2 on this channel; possible: %3 MHz.</source>
        <translation>Ширина %1 МГц невозможна для режима %2 на этом канале; возможно: %3 МГц.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>%1 could not be written: %2.</source>
        <translation>Не удалось записать %1: %2.</translation>
    </message>
    <message>
        <source>%1 was not written: it is a symbolic link.</source>
        <translation>%1 не записан: это символическая ссылка.</translation>
    </message>
    <message>
        <source>%1 was not written: it is not a regular file.</source>
        <translation>%1 не записан: это не обычный файл.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link.</source>
        <translation>%1 — символическая ссылка.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 — не обычный файл.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 — не папка.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 принадлежит другому пользователю.</translation>
    </message>
    <message>
        <source>%1 could not be examined: %2.</source>
        <translation>Не удалось проверить %1: %2.</translation>
    </message>
    <message>
        <source>%1 was not written: that name is taken already.</source>
        <translation>%1 не записан: это имя уже занято.</translation>
    </message>
</context>
<context>
    <name>SequenceWorker</name>
    <message>
        <source>Another instance of the program is activating or deactivating the access point; waiting for it to end...</source>
        <translation>Другой экземпляр программы запускает или отключает точку доступа; ожидание его завершения...</translation>
    </message>
    <message>
        <source>Another instance of the program did not end its activation or deactivation in time (%1 s); nothing was done.</source>
        <translation>Другой экземпляр программы не завершил запуск или отключение вовремя (%1 с); ничего не сделано.</translation>
    </message>
</context>
<context>
    <name>ServiceUnits</name>
    <message>
        <source>%1 stays masked: the undo record could not be written. %2</source>
        <translation>%1 остаётся замаскированным: не удалось записать журнал отмены. %2</translation>
    </message>
    <message>
        <source>%1 could not be unmasked.</source>
        <translation>Не удалось снять маску с %1.</translation>
    </message>
    <message>
        <source>%1 was masked and has been unmasked for the access point; it is masked again when the access point is deactivated or the program is closed.</source>
        <translation>%1 был замаскирован и размаскирован для точки доступа; он будет снова замаскирован при отключении точки доступа или закрытии программы.</translation>
    </message>
    <message>
        <source>The undo record was not used: %1</source>
        <translation>Журнал отмены не использован: %1</translation>
    </message>
    <message>
        <source>%1 could not be masked again.</source>
        <translation>Не удалось снова замаскировать %1.</translation>
    </message>
    <message>
        <source>%1 has been masked again, as it was before the access point was activated.</source>
        <translation>%1 снова замаскирован, как было до активации точки доступа.</translation>
    </message>
    <message>
        <source>%1 was left unmasked by a run before the machine was restarted and could not be masked again; the next start tries again.</source>
        <translation>%1 оставлен размаскированным программой, запущенной до перезагрузки компьютера, и снова замаскировать его не удалось; следующий запуск попробует снова.</translation>
    </message>
    <message>
        <source>%1 was left unmasked by a run before the machine was restarted; it has been masked again, as it was before that run.</source>
        <translation>%1 оставлен размаскированным программой, запущенной до перезагрузки компьютера; он снова замаскирован, как было до того запуска.</translation>
    </message>
</context>
<context>
    <name>SettingsCheck</name>
    <message>
        <source>The network name (SSID) is empty: it must take 1 to %1 bytes.</source>
        <translation>Имя сети (SSID) пустое: оно должно занимать от 1 до %1 байт.</translation>
    </message>
    <message>
        <source>The network name (SSID) takes %1 bytes: it must take 1 to %2. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4).</source>
        <translation>Имя сети (SSID) занимает %1 байт, а должно занимать от 1 до %2. Латинская буква, цифра или знак занимают один байт, другие символы — от 2 до 4 (буква кириллицы — 2, китайский иероглиф — 3, эмодзи — 4).</translation>
    </message>
    <message>
        <source>No country is chosen: the country decides which channels and transmit powers the access point may use. Choose one from the list.</source>
        <translation>Страна не выбрана: от страны зависит, какие каналы и мощности передачи может использовать точка доступа. Выберите страну из списка.</translation>
    </message>
    <message>
        <source>The country code &quot;%1&quot; is not one the wireless regulatory database knows. Choose a country from the list.</source>
        <translation>Код страны «%1» неизвестен базе данных правил беспроводной связи. Выберите страну из списка.</translation>
    </message>
    <message>
        <source>The country code &quot;%1&quot; is no country&apos;s two-letter code. Choose a country from the list.</source>
        <translation>«%1» — не двухбуквенный код какой-либо страны. Выберите страну из списка.</translation>
    </message>
    <message>
        <source>The access point&apos;s address &quot;%1&quot; is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.1).</source>
        <translation>Адрес точки доступа «%1» не является адресом IPv4 (четыре числа от 0 до 255, например 192.168.112.1).</translation>
    </message>
    <message>
        <source>The netmask &quot;%1&quot; is not an IPv4 netmask (such as 255.255.255.0: its one bits come first).</source>
        <translation>Маска сети «%1» не является маской IPv4 (например 255.255.255.0: единичные биты идут первыми).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the IP range for clients is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.2).</source>
        <translation>«%1» в диапазоне IP для клиентов не является адресом IPv4 (четыре числа от 0 до 255, например 192.168.112.2).</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is outside the access point&apos;s network %2 (its address %3 with the netmask %4). Both ends of the range must lie in that network.</source>
        <translation>Адрес %1 диапазона IP для клиентов лежит вне сети точки доступа %2 (её адрес %3 с маской %4). Оба конца диапазона должны лежать в этой сети.</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is the address of the network %2 itself: no client can have it.</source>
        <translation>Адрес %1 диапазона IP для клиентов — это адрес самой сети %2: ни один клиент не может его получить.</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is the broadcast address of the network %2: no client can have it.</source>
        <translation>Адрес %1 диапазона IP для клиентов — широковещательный адрес сети %2: ни один клиент не может его получить.</translation>
    </message>
    <message>
        <source>The IP range for clients runs backwards: its first address %1 comes after its last address %2.</source>
        <translation>Диапазон IP для клиентов задан в обратном порядке: его первый адрес %1 больше последнего адреса %2.</translation>
    </message>
    <message>
        <source>The interface to access the Internet, %1, is the access point&apos;s own interface (WiFi device for AP). Choose the interface that leads to the Internet.</source>
        <translation>Интерфейс для доступа в Интернет, %1, — это интерфейс самой точки доступа (устройство WiFi для точки доступа). Выберите интерфейс, ведущий в Интернет.</translation>
    </message>
    <message>
        <source>The WiFi device for AP, %1, does not exist on this computer. Choose an existing interface.</source>
        <translation>Устройство WiFi для точки доступа, %1, отсутствует на этом компьютере. Выберите существующий интерфейс.</translation>
    </message>
    <message>
        <source>IPv6 for clients is on, but its network is empty: type an IPv6 network of 64 bits, such as fd3c:29a0:5d60::/64, or turn IPv6 for clients off.</source>
        <translation>IPv6 для клиентов включён, но его сеть не указана: введите IPv6-сеть из 64 бит, например fd3c:29a0:5d60::/64, или выключите IPv6 для клиентов.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv6 network the access point can give its clients: type an IPv6 address whose last 64 bits are zero, followed by /64, such as fd3c:29a0:5d60::/64 (not a link-local fe80:: or a multicast ff00:: one).</source>
        <translation>«%1» — не IPv6-сеть, которую точка доступа может дать своим клиентам: введите IPv6-адрес, последние 64 бита которого равны нулю, а после него /64, например fd3c:29a0:5d60::/64 (не локальный для канала fe80:: и не групповой ff00::).</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings are neither read from nor saved to %1: the program runs with its default settings, and changes last only until it closes.</source>
        <translation>Настройки не читаются из %1 и не сохраняются в него: программа работает с настройками по умолчанию, а изменения действуют только до её закрытия.</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 больше 1 МиБ.</translation>
    </message>
    <message>
        <source>The access rights of %1 could not be narrowed: %2.</source>
        <translation>Не удалось ограничить права доступа к %1: %2.</translation>
    </message>
</context>
<context>
    <name>ShareDialog</name>
    <message>
        <source>Share the network</source>
        <translation>Поделиться сетью</translation>
    </message>
    <message>
        <source>Scan the code with a phone or tablet to join the network.</source>
        <translation>Отсканируйте код телефоном или планшетом, чтобы подключиться к сети.</translation>
    </message>
    <message>
        <source>Network name:</source>
        <translation>Имя сети:</translation>
    </message>
    <message>
        <source>Security:</source>
        <translation>Защита:</translation>
    </message>
    <message>
        <source>Passphrase:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>The network is hidden: the code tells the device to look for it by name.</source>
        <translation>Сеть скрыта: код сообщает устройству, что её нужно искать по имени.</translation>
    </message>
    <message>
        <source>Save as PNG...</source>
        <translation>Сохранить как PNG...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 cannot be read, so there is no network to share.</source>
        <translation>Не удаётся прочитать файл точки доступа %1, поэтому нет сети, которой можно поделиться.</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 is too long to be read whole, so its network cannot be shown for sure.</source>
        <translation>Файл точки доступа %1 слишком длинный, чтобы прочитать его целиком, поэтому его сеть нельзя показать достоверно.</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 names no network, so there is nothing to share.</source>
        <translation>В файле точки доступа %1 не указана сеть, поэтому делиться нечем.</translation>
    </message>
    <message>
        <source>The network&apos;s name and passphrase are too long for a QR code.</source>
        <translation>Имя сети и пароль слишком длинные для QR-кода.</translation>
    </message>
    <message>
        <source>WPA</source>
        <translation>WPA</translation>
    </message>
    <message>
        <source>WEP</source>
        <translation>WEP</translation>
    </message>
    <message>
        <source>None, an open network</source>
        <translation>Нет, открытая сеть</translation>
    </message>
    <message>
        <source>there is no code to save</source>
        <translation>нет кода для сохранения</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>не удалось записать изображение</translation>
    </message>
    <message>
        <source>Save the QR code</source>
        <translation>Сохранить QR-код</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>Изображения PNG (*.png)</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>Сохранить как PNG</translation>
    </message>
    <message>
        <source>The QR code could not be saved to %1: %2.</source>
        <translation>Не удалось сохранить QR-код в %1: %2.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>это символическая ссылка</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>The QR code was saved to %1, but it could not be given to the user %2: %3. It belongs to the superuser, and only the superuser can open it.</source>
        <translation>QR-код сохранён в %1, но передать его пользователю %2 не удалось: %3. Файл принадлежит суперпользователю, и открыть его может только суперпользователь.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 could not be created.</source>
        <translation>Не удалось создать %1.</translation>
    </message>
    <message>
        <source>Aeriso is already running, and its window could not be brought to the front. Only one instance of the program can run at a time.</source>
        <translation>Aeriso уже запущена, и её окно не удалось вывести на передний план. Одновременно может работать только один экземпляр программы.</translation>
    </message>
    <message>
        <source>No socket could be opened at %1: %2.</source>
        <translation>Не удалось открыть сокет %1: %2.</translation>
    </message>
    <message>
        <source>A second start of the program cannot reach this one: %1</source>
        <translation>Повторный запуск программы не сможет связаться с этим экземпляром: %1</translation>
    </message>
    <message>
        <source>The program cannot make sure that only one instance of it runs: %1</source>
        <translation>Программа не может гарантировать, что работает только один её экземпляр: %1</translation>
    </message>
    <message>
        <source>The program was started again while it runs; this window was brought to the front instead.</source>
        <translation>Программу запустили повторно, пока она работает; вместо второго окна на передний план выведено это окно.</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>Ошибка</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Не удалось получить привилегии суперпользователя: ни одну программу повышения привилегий не удалось запустить (опробованы: %1). Установите pkexec и запустите программу снова.</source>
        <translation>Не удалось получить привилегии суперпользователя: ни одну программу повышения привилегий не удалось запустить (опробованы: %1). Установите pkexec и запустите программу снова.</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: окно pkexec для ввода пароля было закрыто.</source>
        <translation>Программа не запущена с правами суперпользователя: окно pkexec для ввода пароля было закрыто.</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: pkexec не получил разрешения (неверный пароль, нет права на запуск или нет агента аутентификации polkit).</source>
        <translation>Программа не запущена с правами суперпользователя: pkexec не получил разрешения (неверный пароль, нет права на запуск или нет агента аутентификации polkit).</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: pkexec был прерван сигналом.</source>
        <translation>Программа не запущена с правами суперпользователя: pkexec был прерван сигналом.</translation>
    </message>
</context>
<context>
    <name>StatusReport</name>
    <message>
        <source>Access point: up</source>
        <translation>Точка доступа: работает</translation>
    </message>
    <message>
        <source>Access point: down</source>
        <translation>Точка доступа: отключена</translation>
    </message>
    <message>
        <source>  Interface %1: %2</source>
        <translation>  Интерфейс %1: %2</translation>
    </message>
    <message>
        <source>up</source>
        <translation>включён</translation>
    </message>
    <message>
        <source>down</source>
        <translation>выключен</translation>
    </message>
    <message>
        <source>  dnsmasq: %1</source>
        <translation>  dnsmasq: %1</translation>
    </message>
    <message>
        <source>running</source>
        <translation>запущен</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>не запущен</translation>
    </message>
    <message>
        <source>  hostapd: %1</source>
        <translation>  hostapd: %1</translation>
    </message>
    <message>
        <source>  IP forwarding: %1</source>
        <translation>  IP-пересылка: %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>включена</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выключена</translation>
    </message>
    <message>
        <source>Clients: %1</source>
        <translation>Клиенты: %1</translation>
    </message>
    <message>
        <source>  %1  %2  %3, connected at %4, lease until %5</source>
        <translation>  %1  %2  %3, подключён в %4, аренда до %5</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(без имени)</translation>
    </message>
    <message>
        <source>, associated</source>
        <translation>, связан с точкой доступа</translation>
    </message>
    <message>
        <source>, not associated</source>
        <translation>, не связан с точкой доступа</translation>
    </message>
    <message>
        <source>Traffic on %1: received %2, sent %3</source>
        <translation>Трафик на %1: получено %2, отправлено %3</translation>
    </message>
    <message>
        <source>Traffic on %1: the kernel lists no such interface</source>
        <translation>Трафик на %1: в ядре нет такого интерфейса</translation>
    </message>
    <message>
        <source>, no device holds it</source>
        <translation>, ни одно устройство её не держит</translation>
    </message>
    <message>
        <source>, device %1</source>
        <translation>, устройство %1</translation>
    </message>
    <message>
        <source>unknown (needs the superuser)</source>
        <translation>неизвестно (нужны права суперпользователя)</translation>
    </message>
    <message>
        <source>Access point: unknown (needs the superuser)</source>
        <translation>Точка доступа: неизвестно (нужны права суперпользователя)</translation>
    </message>
    <message>
        <source>  Interface: unknown (needs the superuser)</source>
        <translation>  Интерфейс: неизвестно (нужны права суперпользователя)</translation>
    </message>
    <message>
        <source>Clients: unknown (needs the superuser)</source>
        <translation>Клиенты: неизвестно (нужны права суперпользователя)</translation>
    </message>
    <message>
        <source>  %1  %2  %3, lease until %4</source>
        <translation>  %1  %2  %3, аренда до %4</translation>
    </message>
    <message>
        <source>Traffic: unknown (needs the superuser)</source>
        <translation>Трафик: неизвестно (нужны права суперпользователя)</translation>
    </message>
    <message>
        <source>the interface in use</source>
        <translation>используемый интерфейс</translation>
    </message>
    <message>
        <source>dnsmasq&apos;s pid file</source>
        <translation>файл pid dnsmasq</translation>
    </message>
    <message>
        <source>hostapd&apos;s pid file</source>
        <translation>файл pid hostapd</translation>
    </message>
    <message>
        <source>the lease file</source>
        <translation>файл аренд</translation>
    </message>
    <message>
        <source>the lease length (when the clients connected)</source>
        <translation>срок аренды (когда подключились клиенты)</translation>
    </message>
    <message>
        <source>hostapd&apos;s stations (which devices are associated)</source>
        <translation>станции hostapd (какие устройства связаны с точкой доступа)</translation>
    </message>
    <message>
        <source>the blocked devices (a blocked device&apos;s lease is listed too)</source>
        <translation>заблокированные устройства (аренда заблокированного устройства тоже показывается)</translation>
    </message>
    <message>
        <source>Not read without the superuser&apos;s rights: %1.</source>
        <translation>Не прочитано без прав суперпользователя: %1.</translation>
    </message>
    <message>
        <source>, IPv6 %1</source>
        <translation>, IPv6 %1</translation>
    </message>
    <message>
        <source>IPv6 for clients: unknown (needs the superuser)</source>
        <translation>IPv6 для клиентов: неизвестно (нужны права суперпользователя)</translation>
    </message>
    <message>
        <source>IPv6 for clients: served, network %1, gateway %2</source>
        <translation>IPv6 для клиентов: предоставляется, сеть %1, шлюз %2</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (%1 does not hold the gateway&apos;s address %2)</source>
        <translation>IPv6 для клиентов: не предоставляется (у %1 нет адреса шлюза %2)</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (%1 holds no gateway address)</source>
        <translation>IPv6 для клиентов: не предоставляется (у %1 нет адреса шлюза)</translation>
    </message>
    <message>
        <source>IPv6 for clients: off</source>
        <translation>IPv6 для клиентов: выключен</translation>
    </message>
</context>
<context>
    <name>TrayState</name>
    <message>
        <source>Aeriso: access point down</source>
        <translation>Aeriso: точка доступа отключена</translation>
    </message>
    <message>
        <source>Aeriso: access point up, 1 client</source>
        <translation>Aeriso: точка доступа работает, 1 клиент</translation>
    </message>
    <message>
        <source>Aeriso: access point up, %1 clients</source>
        <translation>Aeriso: точка доступа работает, клиентов: %1</translation>
    </message>
</context>
<context>
    <name>UndoRecord</name>
    <message>
        <source>%1 could not be created: %2.</source>
        <translation>Не удалось создать %1: %2.</translation>
    </message>
    <message>
        <source>%1 may be read or written by other users.</source>
        <translation>%1 могут читать или изменять другие пользователи.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.</source>
        <translation>Не удалось прочитать %1: %2.</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes.</source>
        <translation>%1 больше %2 байт.</translation>
    </message>
    <message>
        <source>%1 could not be removed: %2.</source>
        <translation>Не удалось удалить %1: %2.</translation>
    </message>
    <message>
        <source>%1 was not changed: the change cannot be written.</source>
        <translation>%1 не изменён: это изменение нельзя записать.</translation>
    </message>
    <message>
        <source>%1 could not be locked: %2.</source>
        <translation>Не удалось заблокировать %1: %2.</translation>
    </message>
    <message>
        <source>%1 is held by another process that does not let go of it.</source>
        <translation>%1 удерживается другим процессом, который его не освобождает.</translation>
    </message>
</context>
</TS>
