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
    <name>AccessPoint</name>
    <message>
        <source>The IP range for clients ended at %1, the network&apos;s broadcast address, which no client can be given; it now ends at %2, which serves the same clients.</source>
        <translation>The IP range for clients ended at %1, the network&apos;s broadcast address, which no client can be given; it now ends at %2, which serves the same clients.</translation>
    </message>
    <message>
        <source>The access point is up already; nothing was changed.</source>
        <translation>The access point is up already; nothing was changed.</translation>
    </message>
    <message>
        <source>The access point is down already; nothing was changed.</source>
        <translation>The access point is down already; nothing was changed.</translation>
    </message>
    <message>
        <source>The activation or deactivation did not end in time (%1 s); the close steps were left out and the host was left as it is.</source>
        <translation>The activation or deactivation did not end in time (%1 s); the close steps were left out and the host was left as it is.</translation>
    </message>
    <message>
        <source>Another instance of the program is activating or deactivating the access point; the close steps wait for it to end...</source>
        <translation>Another instance of the program is activating or deactivating the access point; the close steps wait for it to end...</translation>
    </message>
    <message>
        <source>Another instance of the program did not end its activation or deactivation in time (%1 s); the close steps were left out and the host was left as it is.</source>
        <translation>Another instance of the program did not end its activation or deactivation in time (%1 s); the close steps were left out and the host was left as it is.</translation>
    </message>
</context>
<context>
    <name>ActivateAP</name>
    <message>
        <source>Activate system</source>
        <translation>Activate system</translation>
    </message>
    <message>
        <source>Preparation of the device has successfully completed</source>
        <translation>Preparation of the device has successfully completed</translation>
    </message>
    <message>
        <source>Address setting is completed</source>
        <translation>Address setting is completed</translation>
    </message>
    <message>
        <source>The device is ready for use</source>
        <translation>The device is ready for use</translation>
    </message>
    <message>
        <source>The device is not ready for use!</source>
        <translation>The device is not ready for use!</translation>
    </message>
    <message>
        <source>IP Forward is successfully activated</source>
        <translation>IP Forward is successfully activated</translation>
    </message>
    <message>
        <source>Failed to activate IP Forvard!</source>
        <translation>Failed to activate IP Forvard!</translation>
    </message>
    <message>
        <source>NAT is successfully activated</source>
        <translation>NAT is successfully activated</translation>
    </message>
    <message>
        <source>DNSMASQ successfully launched</source>
        <translation>DNSMASQ successfully launched</translation>
    </message>
    <message>
        <source>Failed to start DNSMASQ!</source>
        <translation>Failed to start DNSMASQ!</translation>
    </message>
    <message>
        <source>Hostapd successfully launched</source>
        <translation>Hostapd successfully launched</translation>
    </message>
    <message>
        <source>Failed to start Hostapd!</source>
        <translation>Failed to start Hostapd!</translation>
    </message>
    <message>
        <source>AP is running!
</source>
        <translation>AP is running!</translation>
    </message>
    <message>
        <source>AP is NOT running!
</source>
        <translation>AP is not running!</translation>
    </message>
    <message>
        <source>AP successfully activated</source>
        <translation>AP successfully activated</translation>
    </message>
    <message>
        <source>Activation sequence is completed</source>
        <translation>Activation sequence is completed</translation>
    </message>
    <message>
        <source>DNSMASQ was already running and is restarted to read the new configuration</source>
        <translation>DNSMASQ was already running and is restarted to read the new configuration</translation>
    </message>
    <message>
        <source>Hostapd was already running and is restarted to read the new configuration</source>
        <translation>Hostapd was already running and is restarted to read the new configuration</translation>
    </message>
    <message>
        <source>Failed to start DNSMASQ! Its own messages are in the log.</source>
        <translation>Failed to start DNSMASQ! Its own messages are in the log.</translation>
    </message>
    <message>
        <source>Failed to start Hostapd! Its own messages are in the log.</source>
        <translation>Failed to start Hostapd! Its own messages are in the log.</translation>
    </message>
    <message>
        <source>Failed to activate NAT! The firewall&apos;s own words are in the log.</source>
        <translation>Failed to activate NAT! The firewall&apos;s own words are in the log.</translation>
    </message>
    <message>
        <source>IPv6 for clients is set up: %1 on %2, NAT66 towards %3</source>
        <translation>IPv6 for clients is set up: %1 on %2, NAT66 towards %3</translation>
    </message>
    <message>
        <source>IPv6 for clients could not be set up, so the access point serves IPv4 only; the reason is in the log.</source>
        <translation>IPv6 for clients could not be set up, so the access point serves IPv4 only; the reason is in the log.</translation>
    </message>
</context>
<context>
    <name>CardSummary</name>
    <message>
        <source>Card</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>The driver &quot;%1&quot; uses no radio: there is no card to ask.</source>
        <translation>The driver &quot;%1&quot; uses no radio: there is no card to ask.</translation>
    </message>
    <message>
        <source>No wireless card answers for the interface &quot;%1&quot;. Choose the wireless interface on the access point tab.</source>
        <translation>No wireless card answers for the interface &quot;%1&quot;. Choose the wireless interface on the access point tab.</translation>
    </message>
    <message>
        <source>%1, driver %2</source>
        <translation>%1, driver %2</translation>
    </message>
    <message>
        <source>2.4 GHz</source>
        <translation>2.4 GHz</translation>
    </message>
    <message>
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message>
        <source>6 GHz</source>
        <translation>6 GHz</translation>
    </message>
    <message>
        <source>60 GHz</source>
        <translation>60 GHz</translation>
    </message>
    <message>
        <source>%1 (channels %2)</source>
        <translation>%1 (channels %2)</translation>
    </message>
    <message>
        <source>Bands</source>
        <translation>Bands</translation>
    </message>
    <message>
        <source>Access point</source>
        <translation>Access point</translation>
    </message>
    <message>
        <source>This card cannot be an access point.</source>
        <translation>This card cannot be an access point.</translation>
    </message>
    <message>
        <source>Access point on %1</source>
        <translation>Access point on %1</translation>
    </message>
    <message>
        <source>not possible in %1: the card may not start a network on any channel of this band there (no initiating radiation, or radar detection needed).</source>
        <translation>not possible in %1: the card may not start a network on any channel of this band there (no initiating radiation, or radar detection needed).</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>modes %1; channels %2 in %3</source>
        <translation>modes %1; channels %2 in %3</translation>
    </message>
    <message>
        <source>Automatic channel</source>
        <translation>Automatic channel</translation>
    </message>
    <message>
        <source>possible: the driver reports how busy each channel is.</source>
        <translation>possible: the driver reports how busy each channel is.</translation>
    </message>
    <message>
        <source>not possible: the driver does not report how busy each channel is.</source>
        <translation>not possible: the driver does not report how busy each channel is.</translation>
    </message>
    <message>
        <source>No: while it is an access point, this card cannot also be connected to another network.</source>
        <translation>No: while it is an access point, this card cannot also be connected to another network.</translation>
    </message>
    <message>
        <source>Yes, on one channel: the access point must use the channel of the network the card is connected to.</source>
        <translation>Yes, on one channel: the access point must use the channel of the network the card is connected to.</translation>
    </message>
    <message>
        <source>Yes, on up to %1 different channels.</source>
        <translation>Yes, on up to %1 different channels.</translation>
    </message>
    <message>
        <source>Access point and connection at once</source>
        <translation>Access point and connection at once</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>world (00): the strictest rules, until a country is set</source>
        <translation>world (00): the strictest rules, until a country is set</translation>
    </message>
    <message>
        <source>- set by the card itself, which may ignore the country chosen here</source>
        <translation>- set by the card itself, which may ignore the country chosen here</translation>
    </message>
    <message>
        <source>Regulatory domain in force</source>
        <translation>Regulatory domain in force</translation>
    </message>
</context>
<context>
    <name>ClientControl</name>
    <message>
        <source>&quot;%1&quot; is no MAC address: no client was disconnected.</source>
        <translation>&quot;%1&quot; is no MAC address: no client was disconnected.</translation>
    </message>
    <message>
        <source>the hostapd file in use names no control interface</source>
        <translation>the hostapd file in use names no control interface</translation>
    </message>
    <message>
        <source>%1 was disconnected.</source>
        <translation>%1 was disconnected.</translation>
    </message>
    <message>
        <source>%1 could not be disconnected: %2</source>
        <translation>%1 could not be disconnected: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: nothing was blocked.</source>
        <translation>&quot;%1&quot; is no MAC address: nothing was blocked.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: nothing was let back in.</source>
        <translation>&quot;%1&quot; is no MAC address: nothing was let back in.</translation>
    </message>
    <message>
        <source>%1 is blocked: the access point refuses it until it is let back in.</source>
        <translation>%1 is blocked: the access point refuses it until it is let back in.</translation>
    </message>
    <message>
        <source>%1 is let back in: it may join the access point again.</source>
        <translation>%1 is let back in: it may join the access point again.</translation>
    </message>
    <message>
        <source>%1 is on the blocked list, but: %2</source>
        <translation>%1 is on the blocked list, but: %2</translation>
    </message>
    <message>
        <source>%1 is off the blocked list, but: %2</source>
        <translation>%1 is off the blocked list, but: %2</translation>
    </message>
    <message>
        <source>%1 is blocked: the access point refuses it from its next start until it is let back in.</source>
        <translation>%1 is blocked: the access point refuses it from its next start until it is let back in.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Asked to end: the sequence was carried out to its end first.</source>
        <translation>Asked to end: the sequence was carried out to its end first.</translation>
    </message>
    <message>
        <source>The access point was not activated.</source>
        <translation>The access point was not activated.</translation>
    </message>
    <message>
        <source>The access point was not deactivated.</source>
        <translation>The access point was not deactivated.</translation>
    </message>
    <message>
        <source>Network: %1</source>
        <translation>Network: %1</translation>
    </message>
    <message>
        <source>Passphrase: hidden (--show-passphrase shows it)</source>
        <translation>Passphrase: hidden (--show-passphrase shows it)</translation>
    </message>
    <message>
        <source>Passphrase: %1</source>
        <translation>Passphrase: %1</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation>Unknown option &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 and %2 go with an action: --status or --share.</source>
        <translation>%1 and %2 go with an action: --status or --share.</translation>
    </message>
    <message>
        <source>%1 goes with --status only.</source>
        <translation>%1 goes with --status only.</translation>
    </message>
    <message>
        <source>%1 goes with --share only.</source>
        <translation>%1 goes with --share only.</translation>
    </message>
    <message>
        <source>&quot;%1 --help&quot; lists the options.</source>
        <translation>&quot;%1 --help&quot; lists the options.</translation>
    </message>
    <message>
        <source>Run as the superuser, the program takes no other arguments than these options and the window&apos;s
-su: any other, the toolkit&apos;s own (-platformpluginpath, -plugin, -style...) included, is refused
with exit status 2 before anything is done.
</source>
        <translation>Run as the superuser, the program takes no other arguments than these options and the window&apos;s
-su: any other, the toolkit&apos;s own (-platformpluginpath, -plugin, -style...) included, is refused
with exit status 2 before anything is done.
</translation>
    </message>
    <message>
        <source>Run as the superuser, %1 takes only its own arguments: &quot;%2&quot; is not one of them, so nothing was done. The toolkit&apos;s options (-platform, -style and the like) are refused too, as they could make it load someone else&apos;s code with the superuser&apos;s rights; &quot;%1 --help&quot; lists the program&apos;s own.</source>
        <translation>Run as the superuser, %1 takes only its own arguments: &quot;%2&quot; is not one of them, so nothing was done. The toolkit&apos;s options (-platform, -style and the like) are refused too, as they could make it load someone else&apos;s code with the superuser&apos;s rights; &quot;%1 --help&quot; lists the program&apos;s own.</translation>
    </message>
    <message>
        <source>Only one of --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, --help and --version may be given.</source>
        <translation>Only one of --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, --help and --version may be given.</translation>
    </message>
    <message>
        <source>%1 needs a client&apos;s MAC address.</source>
        <translation>%1 needs a client&apos;s MAC address.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: six pairs of hexadecimal digits joined by &quot;:&quot; (02:aa:00:00:00:01, say).</source>
        <translation>&quot;%1&quot; is no MAC address: six pairs of hexadecimal digits joined by &quot;:&quot; (02:aa:00:00:00:01, say).</translation>
    </message>
    <message>
        <source>%1 takes one client.</source>
        <translation>%1 takes one client.</translation>
    </message>
    <message>
        <source>--activate on an access point that is up and --deactivate on one that is down say so,
change nothing and end with 0. Status 3 changes nothing either.
</source>
        <translation>--activate on an access point that is up and --deactivate on one that is down say so,
change nothing and end with 0. Status 3 changes nothing either.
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
        <translation>Usage: %1 [OPTION]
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
</translation>
    </message>
</context>
<context>
    <name>DialogIndicator</name>
    <message>
        <source>Working...</source>
        <translation>Working...</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Close</translation>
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
        <translation>Disactivate system</translation>
    </message>
    <message>
        <source>The device is successfully disabled</source>
        <translation>The device is successfully disabled</translation>
    </message>
    <message>
        <source>DNSMASQ is disabled successfully</source>
        <translation>DNSMASQ is disabled successfully</translation>
    </message>
    <message>
        <source>Failed to disable the DNSMASQ!</source>
        <translation>Failed to disable the DNSMASQ!</translation>
    </message>
    <message>
        <source>Hostapd is disabled successfully</source>
        <translation>Hostapd is disabled successfully</translation>
    </message>
    <message>
        <source>Failed to disable the Hostapd!</source>
        <translation>Failed to disable the Hostapd!</translation>
    </message>
    <message>
        <source>IP Forward successfully disabled</source>
        <translation>IP Forward successfully disabled</translation>
    </message>
    <message>
        <source>Failed to disable the IP Forward!</source>
        <translation>Failed to disable the IP Forward!</translation>
    </message>
    <message>
        <source>AP successfully deactivated</source>
        <translation>AP successfully deactivated</translation>
    </message>
    <message>
        <source>Shutdown sequence is completed</source>
        <translation>Shutdown sequence is completed</translation>
    </message>
    <message>
        <source>IP forwarding stays on, as it was before the access point was activated</source>
        <translation>IP forwarding stays on, as it was before the access point was activated</translation>
    </message>
    <message>
        <source>IP forwarding stays on: no activation of the access point switched it on</source>
        <translation>IP forwarding stays on: no activation of the access point switched it on</translation>
    </message>
</context>
<context>
    <name>EditorConfig</name>
    <message>
        <source>Редактор конфигураций</source>
        <translation>Editor config files</translation>
    </message>
    <message>
        <source>Hostapd</source>
        <translation>Hostapd</translation>
    </message>
    <message>
        <source>DHCP сервер</source>
        <translation>DHCP Server</translation>
    </message>
    <message>
        <source>Конфигурационный файл</source>
        <translation>Config File</translation>
    </message>
    <message>
        <source>Шаблон конфигурационного файла</source>
        <translation>Template configuration file</translation>
    </message>
    <message>
        <source>Сохранить шаблон</source>
        <translation>Save Template</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set Template</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Указанный файл не найден. Будет открыт файл по-умолчанию.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Конфигурационный файл обновлён.</source>
        <translation>The configuration file is updated.</translation>
    </message>
    <message>
        <source>Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку доступа.</source>
        <translation>Settings are applied. To take effect, restart the access point.</translation>
    </message>
    <message>
        <source>Enter a name for the template. No file was changed.</source>
        <translation>Enter a name for the template. No file was changed.</translation>
    </message>
    <message>
        <source>A template name cannot contain &quot;/&quot;. No file was changed.</source>
        <translation>A template name cannot contain &quot;/&quot;. No file was changed.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; cannot be template names. No file was changed.</source>
        <translation>&quot;.&quot; and &quot;..&quot; cannot be template names. No file was changed.</translation>
    </message>
    <message>
        <source>The template name is not valid.</source>
        <translation>The template name is not valid.</translation>
    </message>
    <message>
        <source>The file is too large to edit.</source>
        <translation>The file is too large to edit.</translation>
    </message>
    <message>
        <source>Only the first %1 bytes of this file were loaded. Saving would cut off the rest, so nothing was saved.</source>
        <translation>Only the first %1 bytes of this file were loaded. Saving would cut off the rest, so nothing was saved.</translation>
    </message>
    <message>
        <source>The file cannot be edited here.</source>
        <translation>The file cannot be edited here.</translation>
    </message>
    <message>
        <source>It holds bytes or characters that the editor would not write back as they are (text that is not UTF-8, carriage returns, no-break spaces or Unicode separators). Saving would alter them, so nothing was saved.</source>
        <translation>It holds bytes or characters that the editor would not write back as they are (text that is not UTF-8, carriage returns, no-break spaces or Unicode separators). Saving would alter them, so nothing was saved.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>Nothing on disk was changed.</source>
        <translation>Nothing on disk was changed.</translation>
    </message>
    <message>
        <source>The template could not be deleted.</source>
        <translation>The template could not be deleted.</translation>
    </message>
    <message>
        <source>Aeriso adds the lines this template lacks to the generated file: %1. They make dnsmasq listen on the access point&apos;s interface only and answer new clients at once.</source>
        <translation>Aeriso adds the lines this template lacks to the generated file: %1. They make dnsmasq listen on the access point&apos;s interface only and answer new clients at once.</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>With IPv6 for clients on, Aeriso adds these lines the template lacks to the generated file: %1. They announce the access point&apos;s IPv6 network to clients and name its DNS server.</source>
        <translation>With IPv6 for clients on, Aeriso adds these lines the template lacks to the generated file: %1. They announce the access point&apos;s IPv6 network to clients and name its DNS server.</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>%1 Events are not written to the log.</source>
        <translation>%1 Events are not written to the log.</translation>
    </message>
    <message>
        <source>The event log could not be written to %1: %2.</source>
        <translation>The event log could not be written to %1: %2.</translation>
    </message>
</context>
<context>
    <name>FirewallOpening</name>
    <message>
        <source>firewalld did not let %1 into its zone &quot;%2&quot;, so clients may get no address: %3</source>
        <translation>firewalld did not let %1 into its zone &quot;%2&quot;, so clients may get no address: %3</translation>
    </message>
    <message>
        <source>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation takes it out again.</source>
        <translation>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation takes it out again.</translation>
    </message>
    <message>
        <source>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation puts it back into the zone &quot;%3&quot;.</source>
        <translation>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation puts it back into the zone &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>The firewall drops what clients send to the access point itself: DHCP (UDP 67) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</source>
        <translation>The firewall drops what clients send to the access point itself: DHCP (UDP 67) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</translation>
    </message>
    <message>
        <source>firewalld did not take %1 out of the zone &quot;%2&quot;: %3</source>
        <translation>firewalld did not take %1 out of the zone &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>firewalld: %1 has left the zone &quot;%2&quot;.</source>
        <translation>firewalld: %1 has left the zone &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>firewalld: %1 is back in the zone &quot;%2&quot;.</source>
        <translation>firewalld: %1 is back in the zone &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The firewall drops what IPv6 clients send to the access point itself: router and neighbour solicitations (ICMPv6), DHCPv6 (UDP 547) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</source>
        <translation>The firewall drops what IPv6 clients send to the access point itself: router and neighbour solicitations (ICMPv6), DHCPv6 (UDP 547) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</translation>
    </message>
</context>
<context>
    <name>GeneratedFiles</name>
    <message>
        <source>%1 held text of your own: it is kept as %2, readable by root only.</source>
        <translation>%1 held text of your own: it is kept as %2, readable by root only.</translation>
    </message>
    <message>
        <source>%1 held text of your own: it is kept already as %2.</source>
        <translation>%1 held text of your own: it is kept already as %2.</translation>
    </message>
    <message>
        <source>Aeriso added the lines the client settings need at the end of %1: %2.</source>
        <translation>Aeriso added the lines the client settings need at the end of %1: %2.</translation>
    </message>
</context>
<context>
    <name>GetRoot</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Для работы этому приложению необходимы привелегии суперпользователя. Пожалуйста, выберите способ получения привелегий суперпользователя:</source>
        <translation>To use this application requires superuser privileges. Please select a method of obtaining root privileges:</translation>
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
        <translation>Starting</translation>
    </message>
</context>
<context>
    <name>HostChanges</name>
    <message>
        <source>The undo record was not used: %1</source>
        <translation>The undo record was not used: %1</translation>
    </message>
    <message>
        <source>The undo record could not be written; this change stays after deactivation. %1</source>
        <translation>The undo record could not be written; this change stays after deactivation. %1</translation>
    </message>
    <message>
        <source>The firewall drops forwarded traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</source>
        <translation>The firewall drops forwarded traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; added for the access point has been removed.</source>
        <translation>The firewall rule &quot;%1&quot; added for the access point has been removed.</translation>
    </message>
    <message>
        <source>The address %1 set on %2 for the access point has been removed.</source>
        <translation>The address %1 set on %2 for the access point has been removed.</translation>
    </message>
    <message>
        <source>The address %1 set on %2 for the access point has been removed; %2 has its earlier address %3 again.</source>
        <translation>The address %1 set on %2 for the access point has been removed; %2 has its earlier address %3 again.</translation>
    </message>
    <message>
        <source>IP forwarding has been switched off again, as it was before the access point was activated.</source>
        <translation>IP forwarding has been switched off again, as it was before the access point was activated.</translation>
    </message>
    <message>
        <source>The empty firewall table &quot;%1&quot; could not be removed: %2</source>
        <translation>The empty firewall table &quot;%1&quot; could not be removed: %2</translation>
    </message>
    <message>
        <source>The activation failed: what it had changed on the host has been put back.</source>
        <translation>The activation failed: what it had changed on the host has been put back.</translation>
    </message>
    <message>
        <source>iptables could not look for the firewall rule &quot;%1&quot;: %2</source>
        <translation>iptables could not look for the firewall rule &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>iptables could not add the firewall rule &quot;%1&quot;: %2</source>
        <translation>iptables could not add the firewall rule &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; added for the access point was gone already.</source>
        <translation>The firewall rule &quot;%1&quot; added for the access point was gone already.</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; could not be looked for, so it stays until the next try: %2</source>
        <translation>The firewall rule &quot;%1&quot; could not be looked for, so it stays until the next try: %2</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; could not be removed, so it stays until the next try: %2</source>
        <translation>The firewall rule &quot;%1&quot; could not be removed, so it stays until the next try: %2</translation>
    </message>
    <message>
        <source>%1 has its earlier address %2 again.</source>
        <translation>%1 has its earlier address %2 again.</translation>
    </message>
    <message>
        <source>A daemon of the access point would not stop, so what activation changed on the host stays until the next deactivation or close.</source>
        <translation>A daemon of the access point would not stop, so what activation changed on the host stays until the next deactivation or close.</translation>
    </message>
    <message>
        <source>The kernel switch %1 could not be read.</source>
        <translation>The kernel switch %1 could not be read.</translation>
    </message>
    <message>
        <source>The kernel did not set %1 to %2: %3</source>
        <translation>The kernel did not set %1 to %2: %3</translation>
    </message>
    <message>
        <source>IPv6 cannot be switched on for the interface &quot;%1&quot;.</source>
        <translation>IPv6 cannot be switched on for the interface &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 goes on taking router advertisements while IPv6 forwarding is on (accept_ra 2 for the run instead of 1), so that the host keeps its own IPv6 default route; deactivation sets it back.</source>
        <translation>%1 goes on taking router advertisements while IPv6 forwarding is on (accept_ra 2 for the run instead of 1), so that the host keeps its own IPv6 default route; deactivation sets it back.</translation>
    </message>
    <message>
        <source>The address %1 cannot be set on %2.</source>
        <translation>The address %1 cannot be set on %2.</translation>
    </message>
    <message>
        <source>The address %1 could not be set on %2: %3</source>
        <translation>The address %1 could not be set on %2: %3</translation>
    </message>
    <message>
        <source>The firewall drops forwarded IPv6 traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</source>
        <translation>The firewall drops forwarded IPv6 traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</translation>
    </message>
    <message>
        <source>The kernel did not set %1 back to %2, so it stays until the next try: %3</source>
        <translation>The kernel did not set %1 back to %2, so it stays until the next try: %3</translation>
    </message>
    <message>
        <source>IPv6 forwarding has been switched off again, as it was before the access point was activated.</source>
        <translation>IPv6 forwarding has been switched off again, as it was before the access point was activated.</translation>
    </message>
    <message>
        <source>%1 is %2 again, as it was before the access point was activated.</source>
        <translation>%1 is %2 again, as it was before the access point was activated.</translation>
    </message>
</context>
<context>
    <name>HostCommand</name>
    <message>
        <source>%1 could not be started</source>
        <translation>%1 could not be started</translation>
    </message>
    <message>
        <source>%1 ended with status %2</source>
        <translation>%1 ended with status %2</translation>
    </message>
</context>
<context>
    <name>LogSystem</name>
    <message>
        <source>Журнал</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Стереть</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Отправитель</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Messeger</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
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
    <message>
        <source>AP online</source>
        <translation>AP online</translation>
    </message>
    <message>
        <source>AP offline because </source>
        <translation>AP offline because </translation>
    </message>
    <message>
        <source>network interface is down</source>
        <translation>network device is not ready</translation>
    </message>
    <message>
        <source>DNSMASQ offline</source>
        <translation>DNSMASQ offline</translation>
    </message>
    <message>
        <source>Hostapd offline</source>
        <translation>Hostapd offline</translation>
    </message>
    <message>
        <source>IP Forward disabled</source>
        <translation>IP Forward disabled</translation>
    </message>
    <message>
        <source> and </source>
        <translation> and </translation>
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
        <translation>&lt;h3&gt;&lt;font color=&quot;green&quot;&gt;Active&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color=&quot;red&quot;&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;red&quot;&gt;Disactive&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KByte</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MByte</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GByte</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TByte</translation>
    </message>
    <message>
        <source>/S</source>
        <translation>/s</translation>
    </message>
    <message>
        <source>Connected in</source>
        <translation>Connection time</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Rent to</source>
        <translation>End of lease</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Configs created succesfully.</source>
        <translation>Configs created succesfully.</translation>
    </message>
    <message>
        <source>Configs could not be created: %1</source>
        <translation>Configs could not be created: %1</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>Working...</translation>
    </message>
    <message>
        <source>DNSMAQS уже используется</source>
        <translation>DNSMAQS already in use</translation>
    </message>
    <message>
        <source>1. Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как локальный DNS. 
Для корректной работы программы необходимо отключить локальный DNS. 
Перед тем, как продолжить, пожалуйста, закройте все соединения с Интернет. 
Продолжить?</source>
        <translation>Warning! It seems that DNSMASQ already in use on your system, as the local DNS. For correct operation of the program, you must disable the local DNS. Before proceeding, please close all connections to the Internet. Continue?</translation>
    </message>
    <message>
        <source>Работа программы невозможна</source>
        <translation>The work program can not be</translation>
    </message>
    <message>
        <source>2. Для работы программе нужно иметь полный доступ к DNSMASQ.</source>
        <translation>To use the program must have full access to DNSMASQ.</translation>
    </message>
    <message>
        <source>DNS is disable succesfully</source>
        <translation>DNS is disable succesfully</translation>
    </message>
    <message>
        <source>Error edit Hostapd file.</source>
        <translation>Error edit Hostapd file.</translation>
    </message>
    <message>
        <source>Hostapd Startup Script will be edited.</source>
        <translation>The startup script Hostapd was successfully corrected.</translation>
    </message>
    <message>
        <source>An earlier run left the access point&apos;s changes to the host in place; deactivation or closing the program puts them back.</source>
        <translation>An earlier run left the access point&apos;s changes to the host in place; deactivation or closing the program puts them back.</translation>
    </message>
    <message>
        <source>Поделиться</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>В сети</source>
        <translation>Associated</translation>
    </message>
    <message>
        <source>Поделиться сетью</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Associated</source>
        <translation>Associated</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Further changes to the client list not logged: %1</source>
        <translation>Further changes to the client list not logged: %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) joined the network</source>
        <translation>Client %1 (%2, %3) joined the network</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) left the network</source>
        <translation>Client %1 (%2, %3) left the network</translation>
    </message>
    <message>
        <source>Client joined the network</source>
        <translation>Client joined the network</translation>
    </message>
    <message>
        <source>Client left the network</source>
        <translation>Client left the network</translation>
    </message>
    <message>
        <source>The access point is up. Keep it running with the program in the tray, or exit and take the access point down?</source>
        <translation>The access point is up. Keep it running with the program in the tray, or exit and take the access point down?</translation>
    </message>
    <message>
        <source>The answer is remembered; it can be changed in the options.</source>
        <translation>The answer is remembered; it can be changed in the options.</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Keep running in the tray</translation>
    </message>
    <message>
        <source>Exit and take the access point down</source>
        <translation>Exit and take the access point down</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The window was closed; the access point keeps running. The tray icon shows the window again or ends the program.</source>
        <translation>The window was closed; the access point keeps running. The tray icon shows the window again or ends the program.</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>Show window</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Bringing the access point up, as the options ask at start.</source>
        <translation>Bringing the access point up, as the options ask at start.</translation>
    </message>
    <message>
        <source>Send the chosen client away; it may join again</source>
        <translation>Send the chosen client away; it may join again</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Send the chosen client away and refuse it until it is let back in (Options, Clients)</source>
        <translation>Send the chosen client away and refuse it until it is let back in (Options, Clients)</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Disconnect a client</source>
        <translation>Disconnect a client</translation>
    </message>
    <message>
        <source>Block a client</source>
        <translation>Block a client</translation>
    </message>
    <message>
        <source>Block %1? The access point sends it away and refuses it until you let it back in (Options, Clients).</source>
        <translation>Block %1? The access point sends it away and refuses it until you let it back in (Options, Clients).</translation>
    </message>
    <message>
        <source>Let a device back in</source>
        <translation>Let a device back in</translation>
    </message>
    <message>
        <source>No device on the access point holds the lease of %1 now: hostapd lists no such station and the interface&apos;s neighbour table has no entry for its IP address. Disconnect and Block cannot act on it.</source>
        <translation>No device on the access point holds the lease of %1 now: hostapd lists no such station and the interface&apos;s neighbour table has no entry for its IP address. Disconnect and Block cannot act on it.</translation>
    </message>
    <message>
        <source>%1, device %2</source>
        <translation>%1, device %2</translation>
    </message>
    <message>
        <source>The DHCP request named %1, but the device that uses %2 is %3: Disconnect and Block act on %3.</source>
        <translation>The DHCP request named %1, but the device that uses %2 is %3: Disconnect and Block act on %3.</translation>
    </message>
    <message>
        <source>The access point is down: there is no client to act on.</source>
        <translation>The access point is down: there is no client to act on.</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) was sent away: it is blocked</source>
        <translation>Client %1 (%2, %3) was sent away: it is blocked</translation>
    </message>
    <message>
        <source>Whether the device is associated with the access point right now, as hostapd&apos;s control interface tells. Empty while that interface cannot be reached.</source>
        <translation>Whether the device is associated with the access point right now, as hostapd&apos;s control interface tells. Empty while that interface cannot be reached.</translation>
    </message>
    <message>
        <source>Not known: hostapd&apos;s control interface cannot be reached (hostapd is not running, or its configuration file names no ctrl_interface).</source>
        <translation>Not known: hostapd&apos;s control interface cannot be reached (hostapd is not running, or its configuration file names no ctrl_interface).</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>IPv6 for clients: served, network %1, gateway %2</source>
        <translation>IPv6 for clients: served, network %1, gateway %2</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (the interface does not hold the gateway&apos;s address %1)</source>
        <translation>IPv6 for clients: not served (the interface does not hold the gateway&apos;s address %1)</translation>
    </message>
    <message>
        <source>IPv6 for clients: off</source>
        <translation>IPv6 for clients: off</translation>
    </message>
</context>
<context>
    <name>Masks</name>
    <message>
        <source>%1 was not replaced, since no copy of it could be kept: %2</source>
        <translation>%1 was not replaced, since no copy of it could be kept: %2</translation>
    </message>
    <message>
        <source>%1 was not replaced: Aeriso did not write it, and every name for a copy of it (%2 to %3) is taken.</source>
        <translation>%1 was not replaced: Aeriso did not write it, and every name for a copy of it (%2 to %3) is taken.</translation>
    </message>
    <message>
        <source>%1 was not replaced: Aeriso did not write it, and at %2 bytes it is too large to keep a copy of. Move it elsewhere, then save again.</source>
        <translation>%1 was not replaced: Aeriso did not write it, and at %2 bytes it is too large to keep a copy of. Move it elsewhere, then save again.</translation>
    </message>
    <message>
        <source>%1 was not replaced: it could not be read to keep a copy of it: %2.</source>
        <translation>%1 was not replaced: it could not be read to keep a copy of it: %2.</translation>
    </message>
    <message>
        <source>Aeriso did not write %1: the file found there is kept as %2, readable by root only.</source>
        <translation>Aeriso did not write %1: the file found there is kept as %2, readable by root only.</translation>
    </message>
    <message>
        <source>Aeriso did not write %1: the file found there is kept already as %2.</source>
        <translation>Aeriso did not write %1: the file found there is kept already as %2.</translation>
    </message>
</context>
<context>
    <name>NetworkManagerRelease</name>
    <message>
        <source>NetworkManager runs but could not be asked to leave %1 to the access point (%2); it is stopped while the access point runs and started again afterwards.</source>
        <translation>NetworkManager runs but could not be asked to leave %1 to the access point (%2); it is stopped while the access point runs and started again afterwards.</translation>
    </message>
    <message>
        <source>NetworkManager goes on running and leaves %1 to the access point until it is deactivated.</source>
        <translation>NetworkManager goes on running and leaves %1 to the access point until it is deactivated.</translation>
    </message>
    <message>
        <source>NetworkManager has been started again.</source>
        <translation>NetworkManager has been started again.</translation>
    </message>
    <message>
        <source>NetworkManager could not be given %1 back: %2</source>
        <translation>NetworkManager could not be given %1 back: %2</translation>
    </message>
    <message>
        <source>NetworkManager manages %1 again.</source>
        <translation>NetworkManager manages %1 again.</translation>
    </message>
</context>
<context>
    <name>OptionsWindow</name>
    <message>
        <source>Настройки приложения</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Приложение</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Параметры интерфейса</source>
        <translation>Interface settings</translation>
    </message>
    <message>
        <source>Интервал обновления трафика</source>
        <translation>Traffic update (seconds)</translation>
    </message>
    <message>
        <source>Интервал обновления списка клиентов</source>
        <translation>Update interval list of clients</translation>
    </message>
    <message>
        <source>Язык приложения</source>
        <translation>Languge</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Настройки Hostapd</source>
        <translation>AP Settings</translation>
    </message>
    <message>
        <source>Параметры точки доступа</source>
        <translation>AP Settings</translation>
    </message>
    <message>
        <source>IP сети</source>
        <translation>AP IP</translation>
    </message>
    <message>
        <source>000.000.000.000</source>
        <translation>000.000.000.000</translation>
    </message>
    <message>
        <source>Маска подсети</source>
        <translation>AP Mask</translation>
    </message>
    <message>
        <source>Интерфейс</source>
        <translation>WiFi device for AP</translation>
    </message>
    <message>
        <source>SSID (имя точки доступа)</source>
        <translation>SSID (name of AP)</translation>
    </message>
    <message>
        <source>Драйвер</source>
        <translation>Driver for device</translation>
    </message>
    <message>
        <source>Каналы</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Код страны</source>
        <translation>Country Code</translation>
    </message>
    <message>
        <source>Скрывать точку доступа</source>
        <translation>Hide AP</translation>
    </message>
    <message>
        <source>Защита</source>
        <translation>Protection (no/WPA-PSK)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Пароль (от 8 до 16 знаков)</source>
        <translation>Password (8-16 char)</translation>
    </message>
    <message>
        <source>Настройки DHCP</source>
        <translation>DNSMASQ Settings</translation>
    </message>
    <message>
        <source>Параметры сервера распределения IP адресов</source>
        <translation>Address allocation server settings</translation>
    </message>
    <message>
        <source>Диапазон IP для клиентов</source>
        <translation>IP Range For Clients</translation>
    </message>
    <message>
        <source>Интерфейс для доступа в Интернет</source>
        <translation>The interface to access the Internet</translation>
    </message>
    <message>
        <source>Время аренды</source>
        <translation>Pick-up Time</translation>
    </message>
    <message>
        <source>10 минут</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>1 час</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>6 часов</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>12 часов</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>DNS сервер</source>
        <translation>DNS Server</translation>
    </message>
    <message>
        <source>Google OpenDNS (8.8.8.8)</source>
        <translation>Google OpenDNS (8.8.8.8)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Programm settings succesfully update.</source>
        <translation>Programm settings succesfully update.</translation>
    </message>
    <message>
        <source>Programm settings set to default.</source>
        <translation>Programm settings set to default.</translation>
    </message>
    <message>
        <source>Hostapd settings set to default.</source>
        <translation>Hostapd settings set to default.</translation>
    </message>
    <message>
        <source>DNSMASQ settings set to default.</source>
        <translation>DNSMASQ settings set to default.</translation>
    </message>
    <message>
        <source>Hostapd config succesfully update.</source>
        <translation>Hostapd config succesfully update.</translation>
    </message>
    <message>
        <source>DNSMASQ config succesfully update.</source>
        <translation>DNSMASQ config succesfully update.</translation>
    </message>
    <message>
        <source>Настройки успешно обновлены</source>
        <translation>Settings successfully updated</translation>
    </message>
    <message>
        <source>Изменения вступят в силу после перезапуска приложения.</source>
        <translation>Changes take effect after restarting the application.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Сброс данных</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Внимание! Все настройки будут сброшены до первоначальных. Продолжить?</source>
        <translation>Attention! All settings will be reset to the original. Continue?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Конфигурационный файл обновлён</source>
        <translation>The configuration file is updated</translation>
    </message>
    <message>
        <source>Настройки Hostapd успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</source>
        <translation>Settings Hostapd saved successfully. For their entry into force, please restart the access point.</translation>
    </message>
    <message>
        <source>Настройки DHCP успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</source>
        <translation>DNSMASQ settings saved successfully. For their entry into force, please restart the access point.</translation>
    </message>
    <message>
        <source>The password is not changed</source>
        <translation>The password is not changed</translation>
    </message>
    <message>
        <source>The password must have 8 to 16 characters. The previous password is kept.</source>
        <translation>The password must have 8 to 16 characters. The previous password is kept.</translation>
    </message>
    <message>
        <source>Hostapd config could not be written: %1</source>
        <translation>Hostapd config could not be written: %1</translation>
    </message>
    <message>
        <source>DNSMASQ config could not be written: %1</source>
        <translation>DNSMASQ config could not be written: %1</translation>
    </message>
    <message>
        <source>The configuration file is not updated</source>
        <translation>The configuration file is not updated</translation>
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
        <translation>The access point settings are not saved</translation>
    </message>
    <message>
        <source>The password must take 8 to 63 bytes; this one takes %1. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4). Nothing of this tab was saved.</source>
        <translation>The password must take 8 to 63 bytes; this one takes %1. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4). Nothing of this tab was saved.</translation>
    </message>
    <message>
        <source>The DHCP settings are not saved</source>
        <translation>The DHCP settings are not saved</translation>
    </message>
    <message>
        <source>The lease time &quot;%1&quot; is not one the access point knows. Choose one of these: %2. Nothing of this tab was saved.</source>
        <translation>The lease time &quot;%1&quot; is not one the access point knows. Choose one of these: %2. Nothing of this tab was saved.</translation>
    </message>
    <message>
        <source>Диапазон, режим, ширина</source>
        <translation>Band, mode, width</translation>
    </message>
    <message>
        <source>Диапазон частот</source>
        <translation>Frequency band</translation>
    </message>
    <message>
        <source>Ширина канала</source>
        <translation>Channel width</translation>
    </message>
    <message>
        <source>Беспроводная карта</source>
        <translation>Wireless card</translation>
    </message>
    <message>
        <source>Что умеет карта точки доступа</source>
        <translation>What the access point&apos;s card can do</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Auto (the card&apos;s driver cannot survey channels)</source>
        <translation>Auto (the card&apos;s driver cannot survey channels)</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <source>Closing the window with the access point up</source>
        <translation>Closing the window with the access point up</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>Keep running in the tray</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Start with the access point up</source>
        <translation>Start with the access point up</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Clients of the access point cannot reach each other, only the uplink: for a café or a guest network.</source>
        <translation>Clients of the access point cannot reach each other, only the uplink: for a café or a guest network.</translation>
    </message>
    <message>
        <source>Keep clients apart</source>
        <translation>Keep clients apart</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>At most</translation>
    </message>
    <message>
        <source>The access point refuses further clients while this many are connected.</source>
        <translation>The access point refuses further clients while this many are connected.</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>unlimited</translation>
    </message>
    <message>
        <source>clients at once</source>
        <translation>clients at once</translation>
    </message>
    <message>
        <source>Blocked devices</source>
        <translation>Blocked devices</translation>
    </message>
    <message>
        <source>No device is blocked. Block one from the clients table of the main window.</source>
        <translation>No device is blocked. Block one from the clients table of the main window.</translation>
    </message>
    <message>
        <source>Let back in</source>
        <translation>Let back in</translation>
    </message>
    <message>
        <source>Blocking, disconnecting, keeping clients apart and a limit need hostapd&apos;s control interface: the generated file then gets ctrl_interface=/run/hostapd, a folder only root can open. They take effect when the access point starts again; blocking and letting back in also reach a running access point at once.</source>
        <translation>Blocking, disconnecting, keeping clients apart and a limit need hostapd&apos;s control interface: the generated file then gets ctrl_interface=/run/hostapd, a folder only root can open. They take effect when the access point starts again; blocking and letting back in also reach a running access point at once.</translation>
    </message>
    <message>
        <source>%1 is let back in: the access point takes it back when it starts again.</source>
        <translation>%1 is let back in: the access point takes it back when it starts again.</translation>
    </message>
    <message>
        <source>%1 is off the blocked list, but: %2</source>
        <translation>%1 is off the blocked list, but: %2</translation>
    </message>
    <message>
        <source>Client settings set to default.</source>
        <translation>Client settings set to default.</translation>
    </message>
    <message>
        <source>Nothing of this tab was saved.</source>
        <translation>Nothing of this tab was saved.</translation>
    </message>
    <message>
        <source>Save the changes?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>What is changed on these tabs is not saved yet: %1.</source>
        <translation>What is changed on these tabs is not saved yet: %1.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>IPv6 for clients</source>
        <translation>IPv6 for clients</translation>
    </message>
    <message>
        <source>Clients get IPv6 addresses in the network below from router advertisements, DNS over IPv6 and, where the Internet interface has an IPv6 default route, the Internet over IPv6.</source>
        <translation>Clients get IPv6 addresses in the network below from router advertisements, DNS over IPv6 and, where the Internet interface has an IPv6 default route, the Internet over IPv6.</translation>
    </message>
    <message>
        <source>IPv6 addresses and DNS</source>
        <translation>IPv6 addresses and DNS</translation>
    </message>
    <message>
        <source>IPv6 network (/64)</source>
        <translation>IPv6 network (/64)</translation>
    </message>
    <message>
        <source>The access point&apos;s IPv6 network, such as fd3c:29a0:5d60::/64: chosen at random once, so clients see the same network every time. Type another /64 to change it.</source>
        <translation>The access point&apos;s IPv6 network, such as fd3c:29a0:5d60::/64: chosen at random once, so clients see the same network every time. Type another /64 to change it.</translation>
    </message>
</context>
<context>
    <name>Preflight</name>
    <message>
        <source>The interface %1 does not exist. Choose an existing wireless interface in the options, then activate again.</source>
        <translation>The interface %1 does not exist. Choose an existing wireless interface in the options, then activate again.</translation>
    </message>
    <message>
        <source>The interface %1 is not a wireless interface. Choose a wireless interface in the options, then activate again.</source>
        <translation>The interface %1 is not a wireless interface. Choose a wireless interface in the options, then activate again.</translation>
    </message>
    <message>
        <source>The wireless card of %1 does not offer access point mode. Use a card whose driver supports it (&quot;iw list&quot; shows &quot;AP&quot; among its supported interface modes).</source>
        <translation>The wireless card of %1 does not offer access point mode. Use a card whose driver supports it (&quot;iw list&quot; shows &quot;AP&quot; among its supported interface modes).</translation>
    </message>
    <message>
        <source>The radio of %1 is switched off (soft block). Switch it on with &quot;rfkill unblock wifi&quot;, then activate again.</source>
        <translation>The radio of %1 is switched off (soft block). Switch it on with &quot;rfkill unblock wifi&quot;, then activate again.</translation>
    </message>
    <message>
        <source>The radio of %1 is switched off by a hardware switch (hard block). Turn on the computer&apos;s wireless switch or key, then activate again.</source>
        <translation>The radio of %1 is switched off by a hardware switch (hard block). Turn on the computer&apos;s wireless switch or key, then activate again.</translation>
    </message>
    <message>
        <source>UDP port %1 (%2) is already used by %3 (process %4) on an address the access point needs. Stop that program or make it free the port, then activate again.</source>
        <translation>UDP port %1 (%2) is already used by %3 (process %4) on an address the access point needs. Stop that program or make it free the port, then activate again.</translation>
    </message>
    <message>
        <source>UDP port %1 (%2) is already used on an address the access point needs, by a process that could not be found. Free the port, then activate again.</source>
        <translation>UDP port %1 (%2) is already used on an address the access point needs, by a process that could not be found. Free the port, then activate again.</translation>
    </message>
    <message>
        <source>%1 is not installed. Install the Debian package %2 (apt install %2), then activate again.</source>
        <translation>%1 is not installed. Install the Debian package %2 (apt install %2), then activate again.</translation>
    </message>
    <message>
        <source>The service script %1 is missing. Install the Debian package %2 (apt install %2), then activate again.</source>
        <translation>The service script %1 is missing. Install the Debian package %2 (apt install %2), then activate again.</translation>
    </message>
    <message>
        <source>The Internet interface %1 does not exist: the access point will work, but its clients will have no Internet access. Choose the interface that leads to the Internet in the options.</source>
        <translation>The Internet interface %1 does not exist: the access point will work, but its clients will have no Internet access. Choose the interface that leads to the Internet in the options.</translation>
    </message>
    <message>
        <source>The Internet interface %1 has no default route: the access point will work, but its clients may have no Internet access. Connect %1 to the Internet first.</source>
        <translation>The Internet interface %1 has no default route: the access point will work, but its clients may have no Internet access. Connect %1 to the Internet first.</translation>
    </message>
    <message>
        <source>The firewall drops forwarded traffic (the FORWARD chain&apos;s policy is DROP, as Docker leaves it). Activation adds rules that let the clients of %1 through, and deactivation removes them again.</source>
        <translation>The firewall drops forwarded traffic (the FORWARD chain&apos;s policy is DROP, as Docker leaves it). Activation adds rules that let the clients of %1 through, and deactivation removes them again.</translation>
    </message>
    <message>
        <source>The firewall drops what clients send to the access point itself (its INPUT chain drops, as ufw leaves it). Activation opens DHCP (UDP 67) and DNS (UDP and TCP 53) on %1, and deactivation closes them again.</source>
        <translation>The firewall drops what clients send to the access point itself (its INPUT chain drops, as ufw leaves it). Activation opens DHCP (UDP 67) and DNS (UDP and TCP 53) on %1, and deactivation closes them again.</translation>
    </message>
    <message>
        <source>firewalld runs. Activation puts %1 into its zone &quot;trusted&quot; until deactivation (not permanently), so that clients get addresses and names.</source>
        <translation>firewalld runs. Activation puts %1 into its zone &quot;trusted&quot; until deactivation (not permanently), so that clients get addresses and names.</translation>
    </message>
    <message>
        <source>The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or 16 characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, a-f). Choose a protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), then activate again.</source>
        <translation>The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or 16 characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, a-f). Choose a protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), then activate again.</translation>
    </message>
    <message>
        <source>%1 Correct the setting %2 in the options and save it, then activate again.</source>
        <translation>%1 Correct the setting %2 in the options and save it, then activate again.</translation>
    </message>
    <message>
        <source>IPv6 for clients is on, but the Internet interface %1 has no IPv6 default route: clients get IPv6 addresses on the access point&apos;s network only (no Internet over IPv6); IPv4 still takes them to the Internet.</source>
        <translation>IPv6 for clients is on, but the Internet interface %1 has no IPv6 default route: clients get IPv6 addresses on the access point&apos;s network only (no Internet over IPv6); IPv4 still takes them to the Internet.</translation>
    </message>
</context>
<context>
    <name>RadioPlan</name>
    <message>
        <source>2.4 GHz</source>
        <translation>2.4 GHz</translation>
    </message>
    <message>
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message>
        <source>the regulatory domain in force</source>
        <translation>the regulatory domain in force</translation>
    </message>
    <message>
        <source>The wireless card has no %1 band.</source>
        <translation>The wireless card has no %1 band.</translation>
    </message>
    <message>
        <source>The wireless card has no %1 band; it has %2.</source>
        <translation>The wireless card has no %1 band; it has %2.</translation>
    </message>
    <message>
        <source>Mode %1 is not available on %2 with this wireless card; available: %3.</source>
        <translation>Mode %1 is not available on %2 with this wireless card; available: %3.</translation>
    </message>
    <message>
        <source>Automatic channel selection needs a driver that reports channel surveys, and this wireless card&apos;s driver does not; choose a channel: %1.</source>
        <translation>Automatic channel selection needs a driver that reports channel surveys, and this wireless card&apos;s driver does not; choose a channel: %1.</translation>
    </message>
    <message>
        <source>No channel of %1 may be used for an access point in %2 with this wireless card.</source>
        <translation>No channel of %1 may be used for an access point in %2 with this wireless card.</translation>
    </message>
    <message>
        <source>Channel %1 may not be used for an access point on %2 in %3; allowed: %4.</source>
        <translation>Channel %1 may not be used for an access point on %2 in %3; allowed: %4.</translation>
    </message>
    <message>
        <source>A width of %1 MHz is not possible for mode %2 on this channel; possible: %3 MHz.</source>
        <translation>A width of %1 MHz is not possible for mode %2 on this channel; possible: %3 MHz.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>%1 could not be written: %2.</source>
        <translation>%1 could not be written: %2.</translation>
    </message>
    <message>
        <source>%1 was not written: it is a symbolic link.</source>
        <translation>%1 was not written: it is a symbolic link.</translation>
    </message>
    <message>
        <source>%1 was not written: it is not a regular file.</source>
        <translation>%1 was not written: it is not a regular file.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link.</source>
        <translation>%1 is a symbolic link.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 is not a folder.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 belongs to another user.</translation>
    </message>
    <message>
        <source>%1 could not be examined: %2.</source>
        <translation>%1 could not be examined: %2.</translation>
    </message>
    <message>
        <source>%1 was not written: that name is taken already.</source>
        <translation>%1 was not written: that name is taken already.</translation>
    </message>
</context>
<context>
    <name>SequenceWorker</name>
    <message>
        <source>Another instance of the program is activating or deactivating the access point; waiting for it to end...</source>
        <translation>Another instance of the program is activating or deactivating the access point; waiting for it to end...</translation>
    </message>
    <message>
        <source>Another instance of the program did not end its activation or deactivation in time (%1 s); nothing was done.</source>
        <translation>Another instance of the program did not end its activation or deactivation in time (%1 s); nothing was done.</translation>
    </message>
</context>
<context>
    <name>ServiceUnits</name>
    <message>
        <source>%1 stays masked: the undo record could not be written. %2</source>
        <translation>%1 stays masked: the undo record could not be written. %2</translation>
    </message>
    <message>
        <source>%1 could not be unmasked.</source>
        <translation>%1 could not be unmasked.</translation>
    </message>
    <message>
        <source>%1 was masked and has been unmasked for the access point; it is masked again when the access point is deactivated or the program is closed.</source>
        <translation>%1 was masked and has been unmasked for the access point; it is masked again when the access point is deactivated or the program is closed.</translation>
    </message>
    <message>
        <source>The undo record was not used: %1</source>
        <translation>The undo record was not used: %1</translation>
    </message>
    <message>
        <source>%1 could not be masked again.</source>
        <translation>%1 could not be masked again.</translation>
    </message>
    <message>
        <source>%1 has been masked again, as it was before the access point was activated.</source>
        <translation>%1 has been masked again, as it was before the access point was activated.</translation>
    </message>
    <message>
        <source>%1 was left unmasked by a run before the machine was restarted and could not be masked again; the next start tries again.</source>
        <translation>%1 was left unmasked by a run before the machine was restarted and could not be masked again; the next start tries again.</translation>
    </message>
    <message>
        <source>%1 was left unmasked by a run before the machine was restarted; it has been masked again, as it was before that run.</source>
        <translation>%1 was left unmasked by a run before the machine was restarted; it has been masked again, as it was before that run.</translation>
    </message>
</context>
<context>
    <name>SettingsCheck</name>
    <message>
        <source>The network name (SSID) is empty: it must take 1 to %1 bytes.</source>
        <translation>The network name (SSID) is empty: it must take 1 to %1 bytes.</translation>
    </message>
    <message>
        <source>The network name (SSID) takes %1 bytes: it must take 1 to %2. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4).</source>
        <translation>The network name (SSID) takes %1 bytes: it must take 1 to %2. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4).</translation>
    </message>
    <message>
        <source>No country is chosen: the country decides which channels and transmit powers the access point may use. Choose one from the list.</source>
        <translation>No country is chosen: the country decides which channels and transmit powers the access point may use. Choose one from the list.</translation>
    </message>
    <message>
        <source>The country code &quot;%1&quot; is not one the wireless regulatory database knows. Choose a country from the list.</source>
        <translation>The country code &quot;%1&quot; is not one the wireless regulatory database knows. Choose a country from the list.</translation>
    </message>
    <message>
        <source>The country code &quot;%1&quot; is no country&apos;s two-letter code. Choose a country from the list.</source>
        <translation>The country code &quot;%1&quot; is no country&apos;s two-letter code. Choose a country from the list.</translation>
    </message>
    <message>
        <source>The access point&apos;s address &quot;%1&quot; is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.1).</source>
        <translation>The access point&apos;s address &quot;%1&quot; is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.1).</translation>
    </message>
    <message>
        <source>The netmask &quot;%1&quot; is not an IPv4 netmask (such as 255.255.255.0: its one bits come first).</source>
        <translation>The netmask &quot;%1&quot; is not an IPv4 netmask (such as 255.255.255.0: its one bits come first).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the IP range for clients is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.2).</source>
        <translation>&quot;%1&quot; in the IP range for clients is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.2).</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is outside the access point&apos;s network %2 (its address %3 with the netmask %4). Both ends of the range must lie in that network.</source>
        <translation>The address %1 of the IP range for clients is outside the access point&apos;s network %2 (its address %3 with the netmask %4). Both ends of the range must lie in that network.</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is the address of the network %2 itself: no client can have it.</source>
        <translation>The address %1 of the IP range for clients is the address of the network %2 itself: no client can have it.</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is the broadcast address of the network %2: no client can have it.</source>
        <translation>The address %1 of the IP range for clients is the broadcast address of the network %2: no client can have it.</translation>
    </message>
    <message>
        <source>The IP range for clients runs backwards: its first address %1 comes after its last address %2.</source>
        <translation>The IP range for clients runs backwards: its first address %1 comes after its last address %2.</translation>
    </message>
    <message>
        <source>The interface to access the Internet, %1, is the access point&apos;s own interface (WiFi device for AP). Choose the interface that leads to the Internet.</source>
        <translation>The interface to access the Internet, %1, is the access point&apos;s own interface (WiFi device for AP). Choose the interface that leads to the Internet.</translation>
    </message>
    <message>
        <source>The WiFi device for AP, %1, does not exist on this computer. Choose an existing interface.</source>
        <translation>The WiFi device for AP, %1, does not exist on this computer. Choose an existing interface.</translation>
    </message>
    <message>
        <source>IPv6 for clients is on, but its network is empty: type an IPv6 network of 64 bits, such as fd3c:29a0:5d60::/64, or turn IPv6 for clients off.</source>
        <translation>IPv6 for clients is on, but its network is empty: type an IPv6 network of 64 bits, such as fd3c:29a0:5d60::/64, or turn IPv6 for clients off.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv6 network the access point can give its clients: type an IPv6 address whose last 64 bits are zero, followed by /64, such as fd3c:29a0:5d60::/64 (not a link-local fe80:: or a multicast ff00:: one).</source>
        <translation>&quot;%1&quot; is not an IPv6 network the access point can give its clients: type an IPv6 address whose last 64 bits are zero, followed by /64, such as fd3c:29a0:5d60::/64 (not a link-local fe80:: or a multicast ff00:: one).</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings are neither read from nor saved to %1: the program runs with its default settings, and changes last only until it closes.</source>
        <translation>The settings are neither read from nor saved to %1: the program runs with its default settings, and changes last only until it closes.</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 is larger than 1 MiB.</translation>
    </message>
    <message>
        <source>The access rights of %1 could not be narrowed: %2.</source>
        <translation>The access rights of %1 could not be narrowed: %2.</translation>
    </message>
</context>
<context>
    <name>ShareDialog</name>
    <message>
        <source>Share the network</source>
        <translation>Share the network</translation>
    </message>
    <message>
        <source>Scan the code with a phone or tablet to join the network.</source>
        <translation>Scan the code with a phone or tablet to join the network.</translation>
    </message>
    <message>
        <source>Network name:</source>
        <translation>Network name:</translation>
    </message>
    <message>
        <source>Security:</source>
        <translation>Security:</translation>
    </message>
    <message>
        <source>Passphrase:</source>
        <translation>Passphrase:</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>The network is hidden: the code tells the device to look for it by name.</source>
        <translation>The network is hidden: the code tells the device to look for it by name.</translation>
    </message>
    <message>
        <source>Save as PNG...</source>
        <translation>Save as PNG...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 cannot be read, so there is no network to share.</source>
        <translation>The access point&apos;s file %1 cannot be read, so there is no network to share.</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 is too long to be read whole, so its network cannot be shown for sure.</source>
        <translation>The access point&apos;s file %1 is too long to be read whole, so its network cannot be shown for sure.</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 names no network, so there is nothing to share.</source>
        <translation>The access point&apos;s file %1 names no network, so there is nothing to share.</translation>
    </message>
    <message>
        <source>The network&apos;s name and passphrase are too long for a QR code.</source>
        <translation>The network&apos;s name and passphrase are too long for a QR code.</translation>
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
        <translation>None, an open network</translation>
    </message>
    <message>
        <source>there is no code to save</source>
        <translation>there is no code to save</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>the picture could not be written</translation>
    </message>
    <message>
        <source>Save the QR code</source>
        <translation>Save the QR code</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>Save as PNG</translation>
    </message>
    <message>
        <source>The QR code could not be saved to %1: %2.</source>
        <translation>The QR code could not be saved to %1: %2.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>it is a symbolic link</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>The QR code was saved to %1, but it could not be given to the user %2: %3. It belongs to the superuser, and only the superuser can open it.</source>
        <translation>The QR code was saved to %1, but it could not be given to the user %2: %3. It belongs to the superuser, and only the superuser can open it.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 could not be created.</source>
        <translation>%1 could not be created.</translation>
    </message>
    <message>
        <source>Aeriso is already running, and its window could not be brought to the front. Only one instance of the program can run at a time.</source>
        <translation>Aeriso is already running, and its window could not be brought to the front. Only one instance of the program can run at a time.</translation>
    </message>
    <message>
        <source>No socket could be opened at %1: %2.</source>
        <translation>No socket could be opened at %1: %2.</translation>
    </message>
    <message>
        <source>A second start of the program cannot reach this one: %1</source>
        <translation>A second start of the program cannot reach this one: %1</translation>
    </message>
    <message>
        <source>The program cannot make sure that only one instance of it runs: %1</source>
        <translation>The program cannot make sure that only one instance of it runs: %1</translation>
    </message>
    <message>
        <source>The program was started again while it runs; this window was brought to the front instead.</source>
        <translation>The program was started again while it runs; this window was brought to the front instead.</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Не удалось получить привилегии суперпользователя: ни одну программу повышения привилегий не удалось запустить (опробованы: %1). Установите pkexec и запустите программу снова.</source>
        <translation>Could not obtain superuser privileges: none of the elevation programs could be started (tried: %1). Install pkexec and start the program again.</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: окно pkexec для ввода пароля было закрыто.</source>
        <translation>The program was not started as the superuser: the pkexec password dialog was closed.</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: pkexec не получил разрешения (неверный пароль, нет права на запуск или нет агента аутентификации polkit).</source>
        <translation>The program was not started as the superuser: pkexec was not authorised (a wrong password, no right to run it, or no polkit authentication agent).</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: pkexec был прерван сигналом.</source>
        <translation>The program was not started as the superuser: pkexec was ended by a signal.</translation>
    </message>
</context>
<context>
    <name>StatusReport</name>
    <message>
        <source>Access point: up</source>
        <translation>Access point: up</translation>
    </message>
    <message>
        <source>Access point: down</source>
        <translation>Access point: down</translation>
    </message>
    <message>
        <source>  Interface %1: %2</source>
        <translation>  Interface %1: %2</translation>
    </message>
    <message>
        <source>up</source>
        <translation>up</translation>
    </message>
    <message>
        <source>down</source>
        <translation>down</translation>
    </message>
    <message>
        <source>  dnsmasq: %1</source>
        <translation>  dnsmasq: %1</translation>
    </message>
    <message>
        <source>running</source>
        <translation>running</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>not running</translation>
    </message>
    <message>
        <source>  hostapd: %1</source>
        <translation>  hostapd: %1</translation>
    </message>
    <message>
        <source>  IP forwarding: %1</source>
        <translation>  IP forwarding: %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>on</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Clients: %1</source>
        <translation>Clients: %1</translation>
    </message>
    <message>
        <source>  %1  %2  %3, connected at %4, lease until %5</source>
        <translation>  %1  %2  %3, connected at %4, lease until %5</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>, associated</source>
        <translation>, associated</translation>
    </message>
    <message>
        <source>, not associated</source>
        <translation>, not associated</translation>
    </message>
    <message>
        <source>Traffic on %1: received %2, sent %3</source>
        <translation>Traffic on %1: received %2, sent %3</translation>
    </message>
    <message>
        <source>Traffic on %1: the kernel lists no such interface</source>
        <translation>Traffic on %1: the kernel lists no such interface</translation>
    </message>
    <message>
        <source>, no device holds it</source>
        <translation>, no device holds it</translation>
    </message>
    <message>
        <source>, device %1</source>
        <translation>, device %1</translation>
    </message>
    <message>
        <source>unknown (needs the superuser)</source>
        <translation>unknown (needs the superuser)</translation>
    </message>
    <message>
        <source>Access point: unknown (needs the superuser)</source>
        <translation>Access point: unknown (needs the superuser)</translation>
    </message>
    <message>
        <source>  Interface: unknown (needs the superuser)</source>
        <translation>  Interface: unknown (needs the superuser)</translation>
    </message>
    <message>
        <source>Clients: unknown (needs the superuser)</source>
        <translation>Clients: unknown (needs the superuser)</translation>
    </message>
    <message>
        <source>  %1  %2  %3, lease until %4</source>
        <translation>  %1  %2  %3, lease until %4</translation>
    </message>
    <message>
        <source>Traffic: unknown (needs the superuser)</source>
        <translation>Traffic: unknown (needs the superuser)</translation>
    </message>
    <message>
        <source>the interface in use</source>
        <translation>the interface in use</translation>
    </message>
    <message>
        <source>dnsmasq&apos;s pid file</source>
        <translation>dnsmasq&apos;s pid file</translation>
    </message>
    <message>
        <source>hostapd&apos;s pid file</source>
        <translation>hostapd&apos;s pid file</translation>
    </message>
    <message>
        <source>the lease file</source>
        <translation>the lease file</translation>
    </message>
    <message>
        <source>the lease length (when the clients connected)</source>
        <translation>the lease length (when the clients connected)</translation>
    </message>
    <message>
        <source>hostapd&apos;s stations (which devices are associated)</source>
        <translation>hostapd&apos;s stations (which devices are associated)</translation>
    </message>
    <message>
        <source>the blocked devices (a blocked device&apos;s lease is listed too)</source>
        <translation>the blocked devices (a blocked device&apos;s lease is listed too)</translation>
    </message>
    <message>
        <source>Not read without the superuser&apos;s rights: %1.</source>
        <translation>Not read without the superuser&apos;s rights: %1.</translation>
    </message>
    <message>
        <source>, IPv6 %1</source>
        <translation>, IPv6 %1</translation>
    </message>
    <message>
        <source>IPv6 for clients: unknown (needs the superuser)</source>
        <translation>IPv6 for clients: unknown (needs the superuser)</translation>
    </message>
    <message>
        <source>IPv6 for clients: served, network %1, gateway %2</source>
        <translation>IPv6 for clients: served, network %1, gateway %2</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (%1 does not hold the gateway&apos;s address %2)</source>
        <translation>IPv6 for clients: not served (%1 does not hold the gateway&apos;s address %2)</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (%1 holds no gateway address)</source>
        <translation>IPv6 for clients: not served (%1 holds no gateway address)</translation>
    </message>
    <message>
        <source>IPv6 for clients: off</source>
        <translation>IPv6 for clients: off</translation>
    </message>
</context>
<context>
    <name>TrayState</name>
    <message>
        <source>Aeriso: access point down</source>
        <translation>Aeriso: access point down</translation>
    </message>
    <message>
        <source>Aeriso: access point up, 1 client</source>
        <translation>Aeriso: access point up, 1 client</translation>
    </message>
    <message>
        <source>Aeriso: access point up, %1 clients</source>
        <translation>Aeriso: access point up, %1 clients</translation>
    </message>
</context>
<context>
    <name>UndoRecord</name>
    <message>
        <source>%1 could not be created: %2.</source>
        <translation>%1 could not be created: %2.</translation>
    </message>
    <message>
        <source>%1 may be read or written by other users.</source>
        <translation>%1 may be read or written by other users.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.</source>
        <translation>%1 could not be read: %2.</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes.</source>
        <translation>%1 is larger than %2 bytes.</translation>
    </message>
    <message>
        <source>%1 could not be removed: %2.</source>
        <translation>%1 could not be removed: %2.</translation>
    </message>
    <message>
        <source>%1 was not changed: the change cannot be written.</source>
        <translation>%1 was not changed: the change cannot be written.</translation>
    </message>
    <message>
        <source>%1 could not be locked: %2.</source>
        <translation>%1 could not be locked: %2.</translation>
    </message>
    <message>
        <source>%1 is held by another process that does not let go of it.</source>
        <translation>%1 is held by another process that does not let go of it.</translation>
    </message>
</context>
</TS>
