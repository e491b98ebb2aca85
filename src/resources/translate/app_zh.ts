<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Version of programm: </source>
        <translation>版本：</translation>
    </message>
</context>
<context>
    <name>AccessPoint</name>
    <message>
        <source>The IP range for clients ended at %1, the network&apos;s broadcast address, which no client can be given; it now ends at %2, which serves the same clients.</source>
        <translation>客户端 IP 范围原先以 %1 结束，这是网络的广播地址，不能分配给任何客户端；现在改为以 %2 结束，可服务同样的客户端。</translation>
    </message>
    <message>
        <source>The access point is up already; nothing was changed.</source>
        <translation>接入点已经开启；未做任何更改。</translation>
    </message>
    <message>
        <source>The access point is down already; nothing was changed.</source>
        <translation>接入点已经关闭；未做任何更改。</translation>
    </message>
    <message>
        <source>The activation or deactivation did not end in time (%1 s); the close steps were left out and the host was left as it is.</source>
        <translation>启用或停用未能及时结束（%1 秒）；已跳过关闭步骤，主机保持原样。</translation>
    </message>
    <message>
        <source>Another instance of the program is activating or deactivating the access point; the close steps wait for it to end...</source>
        <translation>程序的另一个实例正在启用或停用接入点；关闭步骤正在等待其结束……</translation>
    </message>
    <message>
        <source>Another instance of the program did not end its activation or deactivation in time (%1 s); the close steps were left out and the host was left as it is.</source>
        <translation>程序的另一个实例未能及时结束启用或停用（%1 秒）；已跳过关闭步骤，主机保持原样。</translation>
    </message>
</context>
<context>
    <name>ActivateAP</name>
    <message>
        <source>Activate system</source>
        <translation>启动系统</translation>
    </message>
    <message>
        <source>Preparation of the device has successfully completed</source>
        <translation>设备准备已成功完成</translation>
    </message>
    <message>
        <source>Address setting is completed</source>
        <translation>地址设置已完成</translation>
    </message>
    <message>
        <source>The device is ready for use</source>
        <translation>设备已就绪</translation>
    </message>
    <message>
        <source>The device is not ready for use!</source>
        <translation>设备未就绪！</translation>
    </message>
    <message>
        <source>IP Forward is successfully activated</source>
        <translation>IP 转发已成功启用</translation>
    </message>
    <message>
        <source>Failed to activate IP Forvard!</source>
        <translation>启用 IP 转发失败！</translation>
    </message>
    <message>
        <source>NAT is successfully activated</source>
        <translation>NAT 已成功启用</translation>
    </message>
    <message>
        <source>DNSMASQ successfully launched</source>
        <translation>DNSMASQ 已成功启动</translation>
    </message>
    <message>
        <source>Failed to start DNSMASQ!</source>
        <translation>启动 DNSMASQ 失败！</translation>
    </message>
    <message>
        <source>Hostapd successfully launched</source>
        <translation>Hostapd 已成功启动</translation>
    </message>
    <message>
        <source>Failed to start Hostapd!</source>
        <translation>启动 Hostapd 失败！</translation>
    </message>
    <message>
        <source>AP is running!
</source>
        <translation>接入点正在运行！</translation>
    </message>
    <message>
        <source>AP is NOT running!
</source>
        <translation>接入点未运行！</translation>
    </message>
    <message>
        <source>AP successfully activated</source>
        <translation>接入点已成功激活</translation>
    </message>
    <message>
        <source>Activation sequence is completed</source>
        <translation>激活序列已完成</translation>
    </message>
    <message>
        <source>DNSMASQ was already running and is restarted to read the new configuration</source>
        <translation>DNSMASQ 已在运行，正在重新启动以读取新配置</translation>
    </message>
    <message>
        <source>Hostapd was already running and is restarted to read the new configuration</source>
        <translation>Hostapd 已在运行，正在重新启动以读取新配置</translation>
    </message>
    <message>
        <source>Failed to start DNSMASQ! Its own messages are in the log.</source>
        <translation>启动 DNSMASQ 失败！其自身的消息已记录在日志中。</translation>
    </message>
    <message>
        <source>Failed to start Hostapd! Its own messages are in the log.</source>
        <translation>启动 Hostapd 失败！其自身的消息已记录在日志中。</translation>
    </message>
    <message>
        <source>Failed to activate NAT! The firewall&apos;s own words are in the log.</source>
        <translation>启用 NAT 失败！防火墙自己的提示信息在日志中。</translation>
    </message>
    <message>
        <source>IPv6 for clients is set up: %1 on %2, NAT66 towards %3</source>
        <translation>已为客户端设置 IPv6：%2 上的 %1，NAT66 通往 %3</translation>
    </message>
    <message>
        <source>IPv6 for clients could not be set up, so the access point serves IPv4 only; the reason is in the log.</source>
        <translation>未能为客户端设置 IPv6，因此接入点只提供 IPv4；原因见日志。</translation>
    </message>
</context>
<context>
    <name>CardSummary</name>
    <message>
        <source>Card</source>
        <translation>网卡</translation>
    </message>
    <message>
        <source>The driver &quot;%1&quot; uses no radio: there is no card to ask.</source>
        <translation>驱动“%1”不使用无线电：没有可查询的网卡。</translation>
    </message>
    <message>
        <source>No wireless card answers for the interface &quot;%1&quot;. Choose the wireless interface on the access point tab.</source>
        <translation>接口“%1”没有无线网卡应答。请在接入点选项卡中选择无线接口。</translation>
    </message>
    <message>
        <source>%1, driver %2</source>
        <translation>%1，驱动 %2</translation>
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
        <translation>%1（信道 %2）</translation>
    </message>
    <message>
        <source>Bands</source>
        <translation>频段</translation>
    </message>
    <message>
        <source>Access point</source>
        <translation>接入点</translation>
    </message>
    <message>
        <source>This card cannot be an access point.</source>
        <translation>此网卡不能作为接入点。</translation>
    </message>
    <message>
        <source>Access point on %1</source>
        <translation>%1 上的接入点</translation>
    </message>
    <message>
        <source>not possible in %1: the card may not start a network on any channel of this band there (no initiating radiation, or radar detection needed).</source>
        <translation>在%1不可用：网卡在该地不能在此频段的任何信道上发起网络（禁止主动发射，或需要雷达检测）。</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>modes %1; channels %2 in %3</source>
        <translation>模式 %1；%3的信道 %2</translation>
    </message>
    <message>
        <source>Automatic channel</source>
        <translation>自动信道</translation>
    </message>
    <message>
        <source>possible: the driver reports how busy each channel is.</source>
        <translation>可用：驱动会报告各信道的繁忙程度。</translation>
    </message>
    <message>
        <source>not possible: the driver does not report how busy each channel is.</source>
        <translation>不可用：驱动不报告各信道的繁忙程度。</translation>
    </message>
    <message>
        <source>No: while it is an access point, this card cannot also be connected to another network.</source>
        <translation>否：作为接入点时，此网卡不能同时连接到其他网络。</translation>
    </message>
    <message>
        <source>Yes, on one channel: the access point must use the channel of the network the card is connected to.</source>
        <translation>是，在同一信道上：接入点必须使用网卡所连接网络的信道。</translation>
    </message>
    <message>
        <source>Yes, on up to %1 different channels.</source>
        <translation>是，最多可在 %1 个不同信道上。</translation>
    </message>
    <message>
        <source>Access point and connection at once</source>
        <translation>同时作为接入点并保持连接</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>world (00): the strictest rules, until a country is set</source>
        <translation>全球 (00)：在设置国家之前适用最严格的规则</translation>
    </message>
    <message>
        <source>- set by the card itself, which may ignore the country chosen here</source>
        <translation>——由网卡自行设定，可能忽略此处选择的国家</translation>
    </message>
    <message>
        <source>Regulatory domain in force</source>
        <translation>当前监管域</translation>
    </message>
</context>
<context>
    <name>ClientControl</name>
    <message>
        <source>&quot;%1&quot; is no MAC address: no client was disconnected.</source>
        <translation>&quot;%1&quot; 不是 MAC 地址：没有断开任何客户端。</translation>
    </message>
    <message>
        <source>the hostapd file in use names no control interface</source>
        <translation>正在使用的 hostapd 文件未指定控制接口</translation>
    </message>
    <message>
        <source>%1 was disconnected.</source>
        <translation>%1 已断开连接。</translation>
    </message>
    <message>
        <source>%1 could not be disconnected: %2</source>
        <translation>无法断开 %1：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: nothing was blocked.</source>
        <translation>&quot;%1&quot; 不是 MAC 地址：没有阻止任何设备。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: nothing was let back in.</source>
        <translation>&quot;%1&quot; 不是 MAC 地址：没有允许任何设备重新加入。</translation>
    </message>
    <message>
        <source>%1 is blocked: the access point refuses it until it is let back in.</source>
        <translation>%1 已被阻止：在重新允许之前，接入点会拒绝它。</translation>
    </message>
    <message>
        <source>%1 is let back in: it may join the access point again.</source>
        <translation>%1 已被重新允许：它可以再次加入接入点。</translation>
    </message>
    <message>
        <source>%1 is on the blocked list, but: %2</source>
        <translation>%1 已加入阻止列表，但是：%2</translation>
    </message>
    <message>
        <source>%1 is off the blocked list, but: %2</source>
        <translation>%1 已从阻止列表中移除，但是：%2</translation>
    </message>
    <message>
        <source>%1 is blocked: the access point refuses it from its next start until it is let back in.</source>
        <translation>%1 已被阻止：接入点从下次启动起拒绝它，直到重新允许它接入。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Asked to end: the sequence was carried out to its end first.</source>
        <translation>收到结束请求：已先将该流程执行完毕。</translation>
    </message>
    <message>
        <source>The access point was not activated.</source>
        <translation>接入点未能启动。</translation>
    </message>
    <message>
        <source>The access point was not deactivated.</source>
        <translation>接入点未能停用。</translation>
    </message>
    <message>
        <source>Network: %1</source>
        <translation>网络：%1</translation>
    </message>
    <message>
        <source>Passphrase: hidden (--show-passphrase shows it)</source>
        <translation>密码：已隐藏（使用 --show-passphrase 显示）</translation>
    </message>
    <message>
        <source>Passphrase: %1</source>
        <translation>密码：%1</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <message>
        <source>%1 and %2 go with an action: --status or --share.</source>
        <translation>%1 和 %2 需与操作一起使用：--status 或 --share。</translation>
    </message>
    <message>
        <source>%1 goes with --status only.</source>
        <translation>%1 只能与 --status 一起使用。</translation>
    </message>
    <message>
        <source>%1 goes with --share only.</source>
        <translation>%1 只能与 --share 一起使用。</translation>
    </message>
    <message>
        <source>&quot;%1 --help&quot; lists the options.</source>
        <translation>“%1 --help”列出所有选项。</translation>
    </message>
    <message>
        <source>Run as the superuser, the program takes no other arguments than these options and the window&apos;s
-su: any other, the toolkit&apos;s own (-platformpluginpath, -plugin, -style...) included, is refused
with exit status 2 before anything is done.
</source>
        <translation>以超级用户身份运行时，程序只接受上述选项和窗口的 -su：
其他任何参数，包括界面库自己的选项（-platformpluginpath、-plugin、-style……），
都会在执行任何操作之前被拒绝，退出状态为 2。
</translation>
    </message>
    <message>
        <source>Run as the superuser, %1 takes only its own arguments: &quot;%2&quot; is not one of them, so nothing was done. The toolkit&apos;s options (-platform, -style and the like) are refused too, as they could make it load someone else&apos;s code with the superuser&apos;s rights; &quot;%1 --help&quot; lists the program&apos;s own.</source>
        <translation>以超级用户身份运行时，%1 只接受它自己的参数：“%2”不在其中，因此什么也没有做。界面库的选项（-platform、-style 等）同样不被接受，因为它们可能使程序以超级用户权限加载他人的代码；“%1 --help”列出程序自己的选项。</translation>
    </message>
    <message>
        <source>Only one of --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, --help and --version may be given.</source>
        <translation>--activate、--deactivate、--status、--share、--disconnect、--block、--let-back、--help 和 --version 只能指定其中一个。</translation>
    </message>
    <message>
        <source>%1 needs a client&apos;s MAC address.</source>
        <translation>%1 需要客户端的 MAC 地址。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no MAC address: six pairs of hexadecimal digits joined by &quot;:&quot; (02:aa:00:00:00:01, say).</source>
        <translation>“%1”不是 MAC 地址：应为六组以“:”连接的十六进制数字对（例如 02:aa:00:00:00:01）。</translation>
    </message>
    <message>
        <source>%1 takes one client.</source>
        <translation>%1 只接受一个客户端。</translation>
    </message>
    <message>
        <source>--activate on an access point that is up and --deactivate on one that is down say so,
change nothing and end with 0. Status 3 changes nothing either.
</source>
        <translation>对已开启的接入点使用 --activate、对已关闭的接入点使用 --deactivate 时会给出提示，
不做任何更改并以 0 结束。状态 3 同样不做任何更改。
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
        <translation>用法：%1 [选项]
将无线接口变为 Wi-Fi 接入点。不带选项时打开窗口。

  --activate         启动接入点并保持运行
  --deactivate       停用接入点并将主机恢复原状
  --status [--json]  显示接入点各部分的状态、其客户端和接口的流量
                     （--json：以一个 JSON 对象输出）
  --share [--show-passphrase]
                     显示网络的二维码及其 Wi-Fi 文本，除非指定
                     --show-passphrase，否则隐藏密码
  --disconnect MAC   断开具有此 MAC 地址的客户端（它可以重新加入）
  --block MAC        阻止该设备：接入点断开并拒绝它
  --let-back MAC     允许被阻止的设备重新加入
  --help             显示此帮助
  --version          显示版本

以普通用户运行时，--status 根据任何人都可读取的内容作答，并标出无法读取的部分；
其他操作会先请求超级用户权限（pkexec）。
退出状态：0 完成；1 失败；2 选项错误；3 另一个实例的启动或
停用未能及时结束；4 未获得超级用户权限。
</translation>
    </message>
</context>
<context>
    <name>DialogIndicator</name>
    <message>
        <source>Working...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Process...</source>
        <translation>处理中...</translation>
    </message>
</context>
<context>
    <name>DisActiveAP</name>
    <message>
        <source>Disactivate system</source>
        <translation>停用系统</translation>
    </message>
    <message>
        <source>The device is successfully disabled</source>
        <translation>设备已成功停用</translation>
    </message>
    <message>
        <source>DNSMASQ is disabled successfully</source>
        <translation>DNSMASQ 已成功停止</translation>
    </message>
    <message>
        <source>Failed to disable the DNSMASQ!</source>
        <translation>停止 DNSMASQ 失败！</translation>
    </message>
    <message>
        <source>Hostapd is disabled successfully</source>
        <translation>Hostapd 已成功停止</translation>
    </message>
    <message>
        <source>Failed to disable the Hostapd!</source>
        <translation>停止 Hostapd 失败！</translation>
    </message>
    <message>
        <source>IP Forward successfully disabled</source>
        <translation>IP 转发已成功关闭</translation>
    </message>
    <message>
        <source>Failed to disable the IP Forward!</source>
        <translation>关闭 IP 转发失败！</translation>
    </message>
    <message>
        <source>AP successfully deactivated</source>
        <translation>接入点已成功停用</translation>
    </message>
    <message>
        <source>Shutdown sequence is completed</source>
        <translation>停用序列已完成</translation>
    </message>
    <message>
        <source>IP forwarding stays on, as it was before the access point was activated</source>
        <translation>IP 转发保持开启，与接入点激活前一致</translation>
    </message>
    <message>
        <source>IP forwarding stays on: no activation of the access point switched it on</source>
        <translation>IP 转发保持开启：它不是由接入点的激活开启的</translation>
    </message>
</context>
<context>
    <name>EditorConfig</name>
    <message>
        <source>Редактор конфигураций</source>
        <translation>配置文件编辑器</translation>
    </message>
    <message>
        <source>Hostapd</source>
        <translation>Hostapd</translation>
    </message>
    <message>
        <source>DHCP сервер</source>
        <translation>DHCP 服务器</translation>
    </message>
    <message>
        <source>Конфигурационный файл</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>Шаблон конфигурационного файла</source>
        <translation>配置文件模板</translation>
    </message>
    <message>
        <source>Сохранить шаблон</source>
        <translation>保存模板</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>应用模板</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>删除模板</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>错误！</translation>
    </message>
    <message>
        <source>Указанный файл не найден. Будет открыт файл по-умолчанию.</source>
        <translation>未找到指定的文件，将打开默认文件。</translation>
    </message>
    <message>
        <source>Конфигурационный файл обновлён.</source>
        <translation>配置文件已更新。</translation>
    </message>
    <message>
        <source>Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку доступа.</source>
        <translation>设置已应用。请重新启动接入点使其生效。</translation>
    </message>
    <message>
        <source>Enter a name for the template. No file was changed.</source>
        <translation>请输入模板名称。没有更改任何文件。</translation>
    </message>
    <message>
        <source>A template name cannot contain &quot;/&quot;. No file was changed.</source>
        <translation>模板名称不能包含“/”。没有更改任何文件。</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; cannot be template names. No file was changed.</source>
        <translation>“.”和“..”不能用作模板名称。没有更改任何文件。</translation>
    </message>
    <message>
        <source>The template name is not valid.</source>
        <translation>模板名称无效。</translation>
    </message>
    <message>
        <source>The file is too large to edit.</source>
        <translation>文件太大，无法编辑。</translation>
    </message>
    <message>
        <source>Only the first %1 bytes of this file were loaded. Saving would cut off the rest, so nothing was saved.</source>
        <translation>只载入了此文件的前 %1 个字节。保存会截掉其余部分，因此没有保存任何内容。</translation>
    </message>
    <message>
        <source>The file cannot be edited here.</source>
        <translation>无法在此编辑该文件。</translation>
    </message>
    <message>
        <source>It holds bytes or characters that the editor would not write back as they are (text that is not UTF-8, carriage returns, no-break spaces or Unicode separators). Saving would alter them, so nothing was saved.</source>
        <translation>其中含有编辑器无法原样写回的字节或字符（非 UTF-8 文本、回车符、不换行空格或 Unicode 分隔符）。保存会改变它们，因此没有保存任何内容。</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>无法保存文件。</translation>
    </message>
    <message>
        <source>Nothing on disk was changed.</source>
        <translation>磁盘上的内容没有任何更改。</translation>
    </message>
    <message>
        <source>The template could not be deleted.</source>
        <translation>无法删除模板。</translation>
    </message>
    <message>
        <source>Aeriso adds the lines this template lacks to the generated file: %1. They make dnsmasq listen on the access point&apos;s interface only and answer new clients at once.</source>
        <translation>Aeriso 会把此模板缺少的以下行添加到生成的文件中：%1。这些行使 dnsmasq 只在接入点的接口上监听，并立即应答新客户端。</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>编辑器</translation>
    </message>
    <message>
        <source>With IPv6 for clients on, Aeriso adds these lines the template lacks to the generated file: %1. They announce the access point&apos;s IPv6 network to clients and name its DNS server.</source>
        <translation>开启客户端 IPv6 时，Aeriso 会把此模板缺少的这些行添加到生成的文件中：%1。它们向客户端通告接入点的 IPv6 网络，并指明其 DNS 服务器。</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>%1 Events are not written to the log.</source>
        <translation>%1 事件不会写入日志。</translation>
    </message>
    <message>
        <source>The event log could not be written to %1: %2.</source>
        <translation>无法将事件日志写入 %1：%2。</translation>
    </message>
</context>
<context>
    <name>FirewallOpening</name>
    <message>
        <source>firewalld did not let %1 into its zone &quot;%2&quot;, so clients may get no address: %3</source>
        <translation>firewalld 未将 %1 加入其区域“%2”，客户端可能无法获得地址：%3</translation>
    </message>
    <message>
        <source>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation takes it out again.</source>
        <translation>firewalld：接入点运行期间 %1 位于区域“%2”，以便其客户端访问 DHCP 和 DNS；停用时会将其移出。</translation>
    </message>
    <message>
        <source>firewalld: %1 is in the zone &quot;%2&quot; while the access point runs, so that its clients reach DHCP and DNS; deactivation puts it back into the zone &quot;%3&quot;.</source>
        <translation>firewalld：接入点运行期间 %1 位于区域“%2”，以便其客户端访问 DHCP 和 DNS；停用时会将其放回区域“%3”。</translation>
    </message>
    <message>
        <source>The firewall drops what clients send to the access point itself: DHCP (UDP 67) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</source>
        <translation>防火墙会丢弃客户端发往接入点本身的数据：已在 %1 上开放 DHCP（UDP 67）和 DNS（UDP 和 TCP 53）；停用时会再次关闭。</translation>
    </message>
    <message>
        <source>firewalld did not take %1 out of the zone &quot;%2&quot;: %3</source>
        <translation>firewalld 未将 %1 移出区域“%2”：%3</translation>
    </message>
    <message>
        <source>firewalld: %1 has left the zone &quot;%2&quot;.</source>
        <translation>firewalld：%1 已离开区域“%2”。</translation>
    </message>
    <message>
        <source>firewalld: %1 is back in the zone &quot;%2&quot;.</source>
        <translation>firewalld：%1 已回到区域“%2”。</translation>
    </message>
    <message>
        <source>The firewall drops what IPv6 clients send to the access point itself: router and neighbour solicitations (ICMPv6), DHCPv6 (UDP 547) and DNS (UDP and TCP 53) have been opened on %1; deactivation closes them again.</source>
        <translation>防火墙丢弃 IPv6 客户端发往接入点本身的数据：已在 %1 上放行路由器和邻居请求 (ICMPv6)、DHCPv6 (UDP 547) 和 DNS (UDP 和 TCP 53)；停用时会重新关闭。</translation>
    </message>
</context>
<context>
    <name>GeneratedFiles</name>
    <message>
        <source>%1 held text of your own: it is kept as %2, readable by root only.</source>
        <translation>%1 中是您自己的文本：原有文件已保留为 %2，仅 root 可读。</translation>
    </message>
    <message>
        <source>%1 held text of your own: it is kept already as %2.</source>
        <translation>%1 中是您自己的文本：原有文件此前已保留为 %2。</translation>
    </message>
    <message>
        <source>Aeriso added the lines the client settings need at the end of %1: %2.</source>
        <translation>Aeriso 已在 %1 末尾添加客户端设置所需的行：%2。</translation>
    </message>
</context>
<context>
    <name>GetRoot</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Для работы этому приложению необходимы привелегии суперпользователя. Пожалуйста, выберите способ получения привелегий суперпользователя:</source>
        <translation>此程序需要超级用户权限才能运行。请选择获取 root 权限的方式：</translation>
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
        <translation>启动</translation>
    </message>
</context>
<context>
    <name>HostChanges</name>
    <message>
        <source>The undo record was not used: %1</source>
        <translation>未使用撤销记录：%1</translation>
    </message>
    <message>
        <source>The undo record could not be written; this change stays after deactivation. %1</source>
        <translation>无法写入撤销记录；此更改在停用后仍会保留。%1</translation>
    </message>
    <message>
        <source>The firewall drops forwarded traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</source>
        <translation>防火墙会丢弃转发的流量：已添加放行 %1（%2）客户端的规则；停用时会将其删除。</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; added for the access point has been removed.</source>
        <translation>为接入点添加的防火墙规则 &quot;%1&quot; 已删除。</translation>
    </message>
    <message>
        <source>The address %1 set on %2 for the access point has been removed.</source>
        <translation>为接入点在 %2 上设置的地址 %1 已删除。</translation>
    </message>
    <message>
        <source>The address %1 set on %2 for the access point has been removed; %2 has its earlier address %3 again.</source>
        <translation>为接入点在 %2 上设置的地址 %1 已删除；%2 恢复了原来的地址 %3。</translation>
    </message>
    <message>
        <source>IP forwarding has been switched off again, as it was before the access point was activated.</source>
        <translation>IP 转发已重新关闭，与接入点激活前一致。</translation>
    </message>
    <message>
        <source>The empty firewall table &quot;%1&quot; could not be removed: %2</source>
        <translation>无法删除空的防火墙表 &quot;%1&quot;：%2</translation>
    </message>
    <message>
        <source>The activation failed: what it had changed on the host has been put back.</source>
        <translation>激活失败：它对主机所做的更改已恢复原状。</translation>
    </message>
    <message>
        <source>iptables could not look for the firewall rule &quot;%1&quot;: %2</source>
        <translation>iptables 无法查找防火墙规则“%1”：%2</translation>
    </message>
    <message>
        <source>iptables could not add the firewall rule &quot;%1&quot;: %2</source>
        <translation>iptables 无法添加防火墙规则“%1”：%2</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; added for the access point was gone already.</source>
        <translation>为接入点添加的防火墙规则“%1”已经不存在。</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; could not be looked for, so it stays until the next try: %2</source>
        <translation>无法查找防火墙规则“%1”，因此它将保留到下一次尝试：%2</translation>
    </message>
    <message>
        <source>The firewall rule &quot;%1&quot; could not be removed, so it stays until the next try: %2</source>
        <translation>无法删除防火墙规则“%1”，因此它将保留到下一次尝试：%2</translation>
    </message>
    <message>
        <source>%1 has its earlier address %2 again.</source>
        <translation>%1 已恢复其原来的地址 %2。</translation>
    </message>
    <message>
        <source>A daemon of the access point would not stop, so what activation changed on the host stays until the next deactivation or close.</source>
        <translation>接入点的守护进程无法停止，因此激活对主机所做的更改将保留到下一次停用或程序关闭时。</translation>
    </message>
    <message>
        <source>The kernel switch %1 could not be read.</source>
        <translation>无法读取内核参数 %1。</translation>
    </message>
    <message>
        <source>The kernel did not set %1 to %2: %3</source>
        <translation>内核未将 %1 设为 %2：%3</translation>
    </message>
    <message>
        <source>IPv6 cannot be switched on for the interface &quot;%1&quot;.</source>
        <translation>无法为接口“%1”开启 IPv6。</translation>
    </message>
    <message>
        <source>%1 goes on taking router advertisements while IPv6 forwarding is on (accept_ra 2 for the run instead of 1), so that the host keeps its own IPv6 default route; deactivation sets it back.</source>
        <translation>开启 IPv6 转发期间 %1 仍接收路由器通告（运行期间 accept_ra 为 2 而非 1），使本机保留自己的 IPv6 默认路由；停用时会恢复原值。</translation>
    </message>
    <message>
        <source>The address %1 cannot be set on %2.</source>
        <translation>无法在 %2 上设置地址 %1。</translation>
    </message>
    <message>
        <source>The address %1 could not be set on %2: %3</source>
        <translation>未能在 %2 上设置地址 %1：%3</translation>
    </message>
    <message>
        <source>The firewall drops forwarded IPv6 traffic: rules that let the clients of %1 (%2) through have been added; deactivation removes them.</source>
        <translation>防火墙丢弃转发的 IPv6 流量：已添加放行 %1 (%2) 客户端的规则；停用时会删除它们。</translation>
    </message>
    <message>
        <source>The kernel did not set %1 back to %2, so it stays until the next try: %3</source>
        <translation>内核未将 %1 恢复为 %2，因此保持原样，直到下次尝试：%3</translation>
    </message>
    <message>
        <source>IPv6 forwarding has been switched off again, as it was before the access point was activated.</source>
        <translation>IPv6 转发已重新关闭，与接入点激活前一致。</translation>
    </message>
    <message>
        <source>%1 is %2 again, as it was before the access point was activated.</source>
        <translation>%1 已恢复为 %2，与接入点激活前一致。</translation>
    </message>
</context>
<context>
    <name>HostCommand</name>
    <message>
        <source>%1 could not be started</source>
        <translation>无法启动 %1</translation>
    </message>
    <message>
        <source>%1 ended with status %2</source>
        <translation>%1 以状态 %2 结束</translation>
    </message>
</context>
<context>
    <name>LogSystem</name>
    <message>
        <source>Журнал</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>日期：</translation>
    </message>
    <message>
        <source>Стереть</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Отправитель</source>
        <translation>发送者</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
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
        <translation>启用</translation>
    </message>
    <message>
        <source>Дезактивация</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Трафик</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Траффик</source>
        <translation>流量</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Макс. скорость</source>
        <translation>最高速度</translation>
    </message>
    <message>
        <source>Загрузка</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Выгрузка</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Клиенты</source>
        <translation>客户端列表</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Активен с</source>
        <translation>连接时间</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Действует до</source>
        <translation>租约到期</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Журнал</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Редактор</source>
        <translation>编辑器</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Документация</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Programm loaded and ready</source>
        <translation>程序已启动并就绪</translation>
    </message>
    <message>
        <source>Programm closed</source>
        <translation>程序已关闭</translation>
    </message>
    <message>
        <source>AP online</source>
        <translation>接入点已上线</translation>
    </message>
    <message>
        <source>AP offline because </source>
        <translation>接入点未运行，原因：</translation>
    </message>
    <message>
        <source>network interface is down</source>
        <translation>网络设备未就绪</translation>
    </message>
    <message>
        <source>DNSMASQ offline</source>
        <translation>DNSMASQ 未运行</translation>
    </message>
    <message>
        <source>Hostapd offline</source>
        <translation>Hostapd 未运行</translation>
    </message>
    <message>
        <source>IP Forward disabled</source>
        <translation>IP 转发已关闭</translation>
    </message>
    <message>
        <source> and </source>
        <translation>，</translation>
    </message>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Aeriso</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color=&quot;green&quot;&gt;Активировано&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;green&quot;&gt;已启用&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color=&quot;red&quot;&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;red&quot;&gt;已停用&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>/S</source>
        <translation>/秒</translation>
    </message>
    <message>
        <source>Connected in</source>
        <translation>连接时间</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Rent to</source>
        <translation>租约到期</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Configs created succesfully.</source>
        <translation>配置文件已成功创建。</translation>
    </message>
    <message>
        <source>Configs could not be created: %1</source>
        <translation>无法创建配置文件：%1</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>DNSMAQS уже используется</source>
        <translation>DNSMASQ 已在使用中</translation>
    </message>
    <message>
        <source>1. Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как локальный DNS. 
Для корректной работы программы необходимо отключить локальный DNS. 
Перед тем, как продолжить, пожалуйста, закройте все соединения с Интернет. 
Продолжить?</source>
        <translation>警告！您的系统似乎已将 DNSMASQ 用作本地 DNS。为使本程序正常工作，必须禁用本地 DNS。继续之前，请关闭所有互联网连接。是否继续？</translation>
    </message>
    <message>
        <source>Работа программы невозможна</source>
        <translation>程序无法运行</translation>
    </message>
    <message>
        <source>2. Для работы программе нужно иметь полный доступ к DNSMASQ.</source>
        <translation>本程序需要完全控制 DNSMASQ 才能运行。</translation>
    </message>
    <message>
        <source>DNS is disable succesfully</source>
        <translation>已成功禁用本地 DNS</translation>
    </message>
    <message>
        <source>Error edit Hostapd file.</source>
        <translation>编辑 Hostapd 启动脚本出错。</translation>
    </message>
    <message>
        <source>Hostapd Startup Script will be edited.</source>
        <translation>已成功修正 Hostapd 启动脚本。</translation>
    </message>
    <message>
        <source>An earlier run left the access point&apos;s changes to the host in place; deactivation or closing the program puts them back.</source>
        <translation>上一次运行留下了为接入点对主机所做的更改；停用或关闭程序会将其恢复。</translation>
    </message>
    <message>
        <source>Поделиться</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>В сети</source>
        <translation>已关联</translation>
    </message>
    <message>
        <source>Поделиться сетью</source>
        <translation>分享网络</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Associated</source>
        <translation>已关联</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>客户端</translation>
    </message>
    <message>
        <source>Further changes to the client list not logged: %1</source>
        <translation>未记录的其他客户端列表变化：%1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) joined the network</source>
        <translation>客户端 %1（%2，%3）已加入网络</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) left the network</source>
        <translation>客户端 %1（%2，%3）已离开网络</translation>
    </message>
    <message>
        <source>Client joined the network</source>
        <translation>客户端已加入网络</translation>
    </message>
    <message>
        <source>Client left the network</source>
        <translation>客户端已离开网络</translation>
    </message>
    <message>
        <source>The access point is up. Keep it running with the program in the tray, or exit and take the access point down?</source>
        <translation>接入点正在运行。让程序留在系统托盘中继续运行接入点，还是退出并关闭接入点？</translation>
    </message>
    <message>
        <source>The answer is remembered; it can be changed in the options.</source>
        <translation>此选择会被记住，可以在设置中更改。</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>在系统托盘中继续运行</translation>
    </message>
    <message>
        <source>Exit and take the access point down</source>
        <translation>退出并关闭接入点</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The window was closed; the access point keeps running. The tray icon shows the window again or ends the program.</source>
        <translation>窗口已关闭，接入点继续运行。可通过系统托盘图标重新显示窗口或退出程序。</translation>
    </message>
    <message>
        <source>Show window</source>
        <translation>显示窗口</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Bringing the access point up, as the options ask at start.</source>
        <translation>按照启动设置，正在开启接入点。</translation>
    </message>
    <message>
        <source>Send the chosen client away; it may join again</source>
        <translation>断开所选客户端；它可以再次连接</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>Send the chosen client away and refuse it until it is let back in (Options, Clients)</source>
        <translation>断开所选客户端并拒绝它，直到重新允许它接入（设置，客户端）</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>阻止</translation>
    </message>
    <message>
        <source>Disconnect a client</source>
        <translation>断开客户端</translation>
    </message>
    <message>
        <source>Block a client</source>
        <translation>阻止客户端</translation>
    </message>
    <message>
        <source>Block %1? The access point sends it away and refuses it until you let it back in (Options, Clients).</source>
        <translation>阻止 %1？接入点会断开它并拒绝它，直到您重新允许它接入（设置，客户端）。</translation>
    </message>
    <message>
        <source>Let a device back in</source>
        <translation>重新允许设备接入</translation>
    </message>
    <message>
        <source>No device on the access point holds the lease of %1 now: hostapd lists no such station and the interface&apos;s neighbour table has no entry for its IP address. Disconnect and Block cannot act on it.</source>
        <translation>目前接入点上没有设备持有 %1 的租约：hostapd 没有列出这样的站点，接口的邻居表中也没有其 IP 地址的条目。“断开”和“阻止”无法作用于它。</translation>
    </message>
    <message>
        <source>%1, device %2</source>
        <translation>%1，设备 %2</translation>
    </message>
    <message>
        <source>The DHCP request named %1, but the device that uses %2 is %3: Disconnect and Block act on %3.</source>
        <translation>DHCP 请求中写的是 %1，但使用 %2 的设备是 %3：“断开”和“阻止”作用于 %3。</translation>
    </message>
    <message>
        <source>The access point is down: there is no client to act on.</source>
        <translation>接入点已停用：没有可操作的客户端。</translation>
    </message>
    <message>
        <source>Client %1 (%2, %3) was sent away: it is blocked</source>
        <translation>客户端 %1（%2，%3）已被断开：它已被阻止</translation>
    </message>
    <message>
        <source>Whether the device is associated with the access point right now, as hostapd&apos;s control interface tells. Empty while that interface cannot be reached.</source>
        <translation>设备此刻是否已关联到接入点，由 hostapd 的控制接口提供。无法访问该接口时为空。</translation>
    </message>
    <message>
        <source>Not known: hostapd&apos;s control interface cannot be reached (hostapd is not running, or its configuration file names no ctrl_interface).</source>
        <translation>未知：无法访问 hostapd 的控制接口（hostapd 未运行，或其配置文件未设置 ctrl_interface）。</translation>
    </message>
    <message>
        <source>IPv6</source>
        <translation>IPv6</translation>
    </message>
    <message>
        <source>IPv6 for clients: served, network %1, gateway %2</source>
        <translation>客户端 IPv6：已提供，网络 %1，网关 %2</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (the interface does not hold the gateway&apos;s address %1)</source>
        <translation>客户端 IPv6：未提供（接口没有网关地址 %1）</translation>
    </message>
    <message>
        <source>IPv6 for clients: off</source>
        <translation>客户端 IPv6：关闭</translation>
    </message>
</context>
<context>
    <name>Masks</name>
    <message>
        <source>%1 was not replaced, since no copy of it could be kept: %2</source>
        <translation>未替换 %1，因为无法保留它的副本：%2</translation>
    </message>
    <message>
        <source>%1 was not replaced: Aeriso did not write it, and every name for a copy of it (%2 to %3) is taken.</source>
        <translation>未替换 %1：它不是由 Aeriso 写入的，而用于其副本的所有名称（%2 至 %3）均已被占用。</translation>
    </message>
    <message>
        <source>%1 was not replaced: Aeriso did not write it, and at %2 bytes it is too large to keep a copy of. Move it elsewhere, then save again.</source>
        <translation>未替换 %1：它不是由 Aeriso 写入的，且大小为 %2 字节，太大，无法保留副本。请将其移到别处，然后再次保存。</translation>
    </message>
    <message>
        <source>%1 was not replaced: it could not be read to keep a copy of it: %2.</source>
        <translation>未替换 %1：无法读取它以保留副本：%2。</translation>
    </message>
    <message>
        <source>Aeriso did not write %1: the file found there is kept as %2, readable by root only.</source>
        <translation>%1 不是由 Aeriso 写入的：原有文件已保留为 %2，仅 root 可读。</translation>
    </message>
    <message>
        <source>Aeriso did not write %1: the file found there is kept already as %2.</source>
        <translation>%1 不是由 Aeriso 写入的：原有文件此前已保留为 %2。</translation>
    </message>
</context>
<context>
    <name>NetworkManagerRelease</name>
    <message>
        <source>NetworkManager runs but could not be asked to leave %1 to the access point (%2); it is stopped while the access point runs and started again afterwards.</source>
        <translation>NetworkManager 正在运行，但无法请求它将 %1 交给接入点（%2）；接入点运行期间它将被停止，之后再重新启动。</translation>
    </message>
    <message>
        <source>NetworkManager goes on running and leaves %1 to the access point until it is deactivated.</source>
        <translation>NetworkManager 继续运行，并在接入点停用之前将 %1 交给接入点。</translation>
    </message>
    <message>
        <source>NetworkManager has been started again.</source>
        <translation>NetworkManager 已重新启动。</translation>
    </message>
    <message>
        <source>NetworkManager could not be given %1 back: %2</source>
        <translation>无法将 %1 交还给 NetworkManager：%2</translation>
    </message>
    <message>
        <source>NetworkManager manages %1 again.</source>
        <translation>NetworkManager 重新管理 %1。</translation>
    </message>
</context>
<context>
    <name>OptionsWindow</name>
    <message>
        <source>Настройки приложения</source>
        <translation>应用程序设置</translation>
    </message>
    <message>
        <source>Приложение</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Параметры интерфейса</source>
        <translation>界面设置</translation>
    </message>
    <message>
        <source>Интервал обновления трафика</source>
        <translation>流量更新间隔（秒）</translation>
    </message>
    <message>
        <source>Интервал обновления списка клиентов</source>
        <translation>客户端列表更新间隔（秒）</translation>
    </message>
    <message>
        <source>Язык приложения</source>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Настройки Hostapd</source>
        <translation>接入点设置</translation>
    </message>
    <message>
        <source>Параметры точки доступа</source>
        <translation>接入点参数</translation>
    </message>
    <message>
        <source>IP сети</source>
        <translation>接入点 IP</translation>
    </message>
    <message>
        <source>000.000.000.000</source>
        <translation>000.000.000.000</translation>
    </message>
    <message>
        <source>Маска подсети</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Интерфейс</source>
        <translation>接入点的 WiFi 设备</translation>
    </message>
    <message>
        <source>SSID (имя точки доступа)</source>
        <translation>SSID（接入点名称）</translation>
    </message>
    <message>
        <source>Драйвер</source>
        <translation>设备驱动</translation>
    </message>
    <message>
        <source>Каналы</source>
        <translation>信道</translation>
    </message>
    <message>
        <source>Код страны</source>
        <translation>国家代码</translation>
    </message>
    <message>
        <source>Скрывать точку доступа</source>
        <translation>隐藏接入点</translation>
    </message>
    <message>
        <source>Защита</source>
        <translation>加密方式</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Пароль (от 8 до 16 знаков)</source>
        <translation>密码（8 至 16 个字符）</translation>
    </message>
    <message>
        <source>Настройки DHCP</source>
        <translation>DHCP 设置</translation>
    </message>
    <message>
        <source>Параметры сервера распределения IP адресов</source>
        <translation>地址分配服务器设置</translation>
    </message>
    <message>
        <source>Диапазон IP для клиентов</source>
        <translation>客户端 IP 范围</translation>
    </message>
    <message>
        <source>Интерфейс для доступа в Интернет</source>
        <translation>连接互联网的接口</translation>
    </message>
    <message>
        <source>Время аренды</source>
        <translation>租期</translation>
    </message>
    <message>
        <source>10 минут</source>
        <translation>10 分钟</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 分钟</translation>
    </message>
    <message>
        <source>1 час</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 小时</translation>
    </message>
    <message>
        <source>6 часов</source>
        <translation>6 小时</translation>
    </message>
    <message>
        <source>12 часов</source>
        <translation>12 小时</translation>
    </message>
    <message>
        <source>DNS сервер</source>
        <translation>DNS 服务器</translation>
    </message>
    <message>
        <source>Google OpenDNS (8.8.8.8)</source>
        <translation>Google OpenDNS (8.8.8.8)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Programm settings succesfully update.</source>
        <translation>程序设置已成功更新。</translation>
    </message>
    <message>
        <source>Programm settings set to default.</source>
        <translation>程序设置已恢复为默认值。</translation>
    </message>
    <message>
        <source>Hostapd settings set to default.</source>
        <translation>Hostapd 设置已恢复为默认值。</translation>
    </message>
    <message>
        <source>DNSMASQ settings set to default.</source>
        <translation>DNSMASQ 设置已恢复为默认值。</translation>
    </message>
    <message>
        <source>Hostapd config succesfully update.</source>
        <translation>Hostapd 配置已成功更新。</translation>
    </message>
    <message>
        <source>DNSMASQ config succesfully update.</source>
        <translation>DNSMASQ 配置已成功更新。</translation>
    </message>
    <message>
        <source>Настройки успешно обновлены</source>
        <translation>设置已成功更新</translation>
    </message>
    <message>
        <source>Изменения вступят в силу после перезапуска приложения.</source>
        <translation>更改将在重新启动应用程序后生效。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Сброс данных</source>
        <translation>重置设置</translation>
    </message>
    <message>
        <source>Внимание! Все настройки будут сброшены до первоначальных. Продолжить?</source>
        <translation>注意！所有设置都将恢复为初始值。是否继续？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Конфигурационный файл обновлён</source>
        <translation>配置文件已更新</translation>
    </message>
    <message>
        <source>Настройки Hostapd успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</source>
        <translation>Hostapd 设置已成功保存。请重新启动接入点以使其生效。</translation>
    </message>
    <message>
        <source>Настройки DHCP успешно сохранены. Для вступления их в силу, пожалуйста, перезапустите точку доступа.</source>
        <translation>DHCP 设置已成功保存。请重新启动接入点以使其生效。</translation>
    </message>
    <message>
        <source>The password is not changed</source>
        <translation>密码未更改</translation>
    </message>
    <message>
        <source>The password must have 8 to 16 characters. The previous password is kept.</source>
        <translation>密码必须为 8 至 16 个字符。已保留原密码。</translation>
    </message>
    <message>
        <source>Hostapd config could not be written: %1</source>
        <translation>无法写入 Hostapd 配置：%1</translation>
    </message>
    <message>
        <source>DNSMASQ config could not be written: %1</source>
        <translation>无法写入 DNSMASQ 配置：%1</translation>
    </message>
    <message>
        <source>The configuration file is not updated</source>
        <translation>配置文件未更新</translation>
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
        <translation>接入点设置未保存</translation>
    </message>
    <message>
        <source>The password must take 8 to 63 bytes; this one takes %1. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4). Nothing of this tab was saved.</source>
        <translation>密码必须占 8 至 63 个字节；此密码占 %1 个字节。一个拉丁字母、数字或符号占一个字节，其他字符占 2 至 4 个字节（西里尔字母 2 个，汉字 3 个，表情符号 4 个）。此选项卡的设置均未保存。</translation>
    </message>
    <message>
        <source>The DHCP settings are not saved</source>
        <translation>DHCP 设置未保存</translation>
    </message>
    <message>
        <source>The lease time &quot;%1&quot; is not one the access point knows. Choose one of these: %2. Nothing of this tab was saved.</source>
        <translation>接入点不认识租期 &quot;%1&quot;。请从以下选项中选择一个：%2。此选项卡的设置均未保存。</translation>
    </message>
    <message>
        <source>Диапазон, режим, ширина</source>
        <translation>频段、模式、带宽</translation>
    </message>
    <message>
        <source>Диапазон частот</source>
        <translation>频段</translation>
    </message>
    <message>
        <source>Ширина канала</source>
        <translation>信道带宽</translation>
    </message>
    <message>
        <source>Беспроводная карта</source>
        <translation>无线网卡</translation>
    </message>
    <message>
        <source>Что умеет карта точки доступа</source>
        <translation>接入点网卡的能力</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Auto (the card&apos;s driver cannot survey channels)</source>
        <translation>自动（网卡驱动无法勘测信道）</translation>
    </message>
    <message>
        <source>%1 MHz</source>
        <translation>%1 MHz</translation>
    </message>
    <message>
        <source>Closing the window with the access point up</source>
        <translation>接入点运行时关闭窗口</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Keep running in the tray</source>
        <translation>在系统托盘中继续运行</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Start with the access point up</source>
        <translation>启动时开启接入点</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>客户端</translation>
    </message>
    <message>
        <source>Clients of the access point cannot reach each other, only the uplink: for a café or a guest network.</source>
        <translation>接入点的客户端之间无法互访，只能访问上游网络：适用于咖啡馆或访客网络。</translation>
    </message>
    <message>
        <source>Keep clients apart</source>
        <translation>隔离客户端</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>最多</translation>
    </message>
    <message>
        <source>The access point refuses further clients while this many are connected.</source>
        <translation>已连接这么多客户端时，接入点拒绝更多客户端。</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>clients at once</source>
        <translation>个客户端同时连接</translation>
    </message>
    <message>
        <source>Blocked devices</source>
        <translation>已阻止的设备</translation>
    </message>
    <message>
        <source>No device is blocked. Block one from the clients table of the main window.</source>
        <translation>没有被阻止的设备。可在主窗口的客户端表格中阻止设备。</translation>
    </message>
    <message>
        <source>Let back in</source>
        <translation>允许接入</translation>
    </message>
    <message>
        <source>Blocking, disconnecting, keeping clients apart and a limit need hostapd&apos;s control interface: the generated file then gets ctrl_interface=/run/hostapd, a folder only root can open. They take effect when the access point starts again; blocking and letting back in also reach a running access point at once.</source>
        <translation>阻止、断开、隔离客户端和数量限制需要 hostapd 的控制接口：生成的文件会加入 ctrl_interface=/run/hostapd，这是只有 root 能打开的文件夹。这些设置在接入点下次启动时生效；阻止和重新允许接入也会立即作用于正在运行的接入点。</translation>
    </message>
    <message>
        <source>%1 is let back in: the access point takes it back when it starts again.</source>
        <translation>%1 已重新允许接入：接入点下次启动时会再接受它。</translation>
    </message>
    <message>
        <source>%1 is off the blocked list, but: %2</source>
        <translation>%1 已从阻止列表中移除，但是：%2</translation>
    </message>
    <message>
        <source>Client settings set to default.</source>
        <translation>客户端设置已恢复默认。</translation>
    </message>
    <message>
        <source>Nothing of this tab was saved.</source>
        <translation>此选项卡的设置均未保存。</translation>
    </message>
    <message>
        <source>Save the changes?</source>
        <translation>保存更改吗？</translation>
    </message>
    <message>
        <source>What is changed on these tabs is not saved yet: %1.</source>
        <translation>这些选项卡上的更改尚未保存：%1。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>IPv6 for clients</source>
        <translation>为客户端提供 IPv6</translation>
    </message>
    <message>
        <source>Clients get IPv6 addresses in the network below from router advertisements, DNS over IPv6 and, where the Internet interface has an IPv6 default route, the Internet over IPv6.</source>
        <translation>客户端通过路由器通告获得下方网络中的 IPv6 地址和基于 IPv6 的 DNS；如果连接互联网的接口有 IPv6 默认路由，还可通过 IPv6 访问互联网。</translation>
    </message>
    <message>
        <source>IPv6 addresses and DNS</source>
        <translation>IPv6 地址和 DNS</translation>
    </message>
    <message>
        <source>IPv6 network (/64)</source>
        <translation>IPv6 网络（/64）</translation>
    </message>
    <message>
        <source>The access point&apos;s IPv6 network, such as fd3c:29a0:5d60::/64: chosen at random once, so clients see the same network every time. Type another /64 to change it.</source>
        <translation>接入点的 IPv6 网络，例如 fd3c:29a0:5d60::/64：只随机选择一次，使客户端每次看到的都是同一个网络。要更改它，请输入另一个 /64 网络。</translation>
    </message>
</context>
<context>
    <name>Preflight</name>
    <message>
        <source>The interface %1 does not exist. Choose an existing wireless interface in the options, then activate again.</source>
        <translation>接口 %1 不存在。请在选项中选择一个存在的无线接口，然后重新激活。</translation>
    </message>
    <message>
        <source>The interface %1 is not a wireless interface. Choose a wireless interface in the options, then activate again.</source>
        <translation>接口 %1 不是无线接口。请在选项中选择一个无线接口，然后重新激活。</translation>
    </message>
    <message>
        <source>The wireless card of %1 does not offer access point mode. Use a card whose driver supports it (&quot;iw list&quot; shows &quot;AP&quot; among its supported interface modes).</source>
        <translation>%1 的无线网卡不支持接入点模式。请使用驱动支持该模式的网卡（&quot;iw list&quot; 的支持的接口模式中列出 &quot;AP&quot;）。</translation>
    </message>
    <message>
        <source>The radio of %1 is switched off (soft block). Switch it on with &quot;rfkill unblock wifi&quot;, then activate again.</source>
        <translation>%1 的无线电已关闭（软件阻止）。请用 &quot;rfkill unblock wifi&quot; 打开它，然后重新激活。</translation>
    </message>
    <message>
        <source>The radio of %1 is switched off by a hardware switch (hard block). Turn on the computer&apos;s wireless switch or key, then activate again.</source>
        <translation>%1 的无线电被硬件开关关闭（硬件阻止）。请打开计算机的无线开关或按键，然后重新激活。</translation>
    </message>
    <message>
        <source>UDP port %1 (%2) is already used by %3 (process %4) on an address the access point needs. Stop that program or make it free the port, then activate again.</source>
        <translation>UDP 端口 %1（%2）已被 %3（进程 %4）在接入点所需的地址上占用。请停止该程序或让它释放该端口，然后重新激活。</translation>
    </message>
    <message>
        <source>UDP port %1 (%2) is already used on an address the access point needs, by a process that could not be found. Free the port, then activate again.</source>
        <translation>UDP 端口 %1（%2）已在接入点所需的地址上被一个无法找到的进程占用。请释放该端口，然后重新激活。</translation>
    </message>
    <message>
        <source>%1 is not installed. Install the Debian package %2 (apt install %2), then activate again.</source>
        <translation>%1 未安装。请安装 Debian 软件包 %2（apt install %2），然后重新激活。</translation>
    </message>
    <message>
        <source>The service script %1 is missing. Install the Debian package %2 (apt install %2), then activate again.</source>
        <translation>服务脚本 %1 不存在。请安装 Debian 软件包 %2（apt install %2），然后重新激活。</translation>
    </message>
    <message>
        <source>The Internet interface %1 does not exist: the access point will work, but its clients will have no Internet access. Choose the interface that leads to the Internet in the options.</source>
        <translation>互联网接口 %1 不存在：接入点可以工作，但其客户端将无法访问互联网。请在选项中选择通往互联网的接口。</translation>
    </message>
    <message>
        <source>The Internet interface %1 has no default route: the access point will work, but its clients may have no Internet access. Connect %1 to the Internet first.</source>
        <translation>互联网接口 %1 没有默认路由：接入点可以工作，但其客户端可能无法访问互联网。请先将 %1 连接到互联网。</translation>
    </message>
    <message>
        <source>The firewall drops forwarded traffic (the FORWARD chain&apos;s policy is DROP, as Docker leaves it). Activation adds rules that let the clients of %1 through, and deactivation removes them again.</source>
        <translation>防火墙会丢弃转发的流量（FORWARD 链的策略为 DROP，Docker 会这样设置）。激活时会添加放行 %1 客户端的规则，停用时会再次删除它们。</translation>
    </message>
    <message>
        <source>The firewall drops what clients send to the access point itself (its INPUT chain drops, as ufw leaves it). Activation opens DHCP (UDP 67) and DNS (UDP and TCP 53) on %1, and deactivation closes them again.</source>
        <translation>防火墙会丢弃客户端发往接入点本身的数据（其 INPUT 链会丢弃数据包，ufw 即如此设置）。激活时会在 %1 上开放 DHCP（UDP 67）和 DNS（UDP 和 TCP 53），停用时再次关闭。</translation>
    </message>
    <message>
        <source>firewalld runs. Activation puts %1 into its zone &quot;trusted&quot; until deactivation (not permanently), so that clients get addresses and names.</source>
        <translation>firewalld 正在运行。激活时会将 %1 放入其“trusted”区域直至停用（非永久），以便客户端获得地址和名称解析。</translation>
    </message>
    <message>
        <source>The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or 16 characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, a-f). Choose a protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), then activate again.</source>
        <translation>已保存的保护方式为 WEP，但其密钥不能用于 WEP 网络：密钥必须为 5、13 或 16 个字符（拉丁字母、数字、符号和空格），或 10、26 或 32 个十六进制数字（0-9、a-f）。请在选项中选择一种保护方式并保存（WPA/WPA2 或更新的方式比 WEP 更安全），然后重新激活。</translation>
    </message>
    <message>
        <source>%1 Correct the setting %2 in the options and save it, then activate again.</source>
        <translation>%1 请在选项中更正设置 %2 并保存，然后再次激活。</translation>
    </message>
    <message>
        <source>IPv6 for clients is on, but the Internet interface %1 has no IPv6 default route: clients get IPv6 addresses on the access point&apos;s network only (no Internet over IPv6); IPv4 still takes them to the Internet.</source>
        <translation>已为客户端启用 IPv6，但互联网接口 %1 没有 IPv6 默认路由：客户端只能获得接入点网络内的 IPv6 地址（无法通过 IPv6 访问互联网）；它们仍可通过 IPv4 访问互联网。</translation>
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
        <translation>当前监管域</translation>
    </message>
    <message>
        <source>The wireless card has no %1 band.</source>
        <translation>无线网卡没有 %1 频段。</translation>
    </message>
    <message>
        <source>The wireless card has no %1 band; it has %2.</source>
        <translation>无线网卡没有 %1 频段；它有 %2。</translation>
    </message>
    <message>
        <source>Mode %1 is not available on %2 with this wireless card; available: %3.</source>
        <translation>此无线网卡在 %2 上不支持模式 %1；可用：%3。</translation>
    </message>
    <message>
        <source>Automatic channel selection needs a driver that reports channel surveys, and this wireless card&apos;s driver does not; choose a channel: %1.</source>
        <translation>自动选择信道需要能报告信道勘测的驱动，而此无线网卡的驱动不支持；请选择一个信道：%1。</translation>
    </message>
    <message>
        <source>No channel of %1 may be used for an access point in %2 with this wireless card.</source>
        <translation>在 %2，此无线网卡的 %1 频段没有可用于接入点的信道。</translation>
    </message>
    <message>
        <source>Channel %1 may not be used for an access point on %2 in %3; allowed: %4.</source>
        <translation>在 %3，%2 的信道 %1 不能用于接入点；允许：%4。</translation>
    </message>
    <message>
        <source>A width of %1 MHz is not possible for mode %2 on this channel; possible: %3 MHz.</source>
        <translation>在此信道上模式 %2 不能使用 %1 MHz 带宽；可用：%3 MHz。</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>%1 could not be written: %2.</source>
        <translation>无法写入 %1：%2。</translation>
    </message>
    <message>
        <source>%1 was not written: it is a symbolic link.</source>
        <translation>未写入 %1：它是符号链接。</translation>
    </message>
    <message>
        <source>%1 was not written: it is not a regular file.</source>
        <translation>未写入 %1：它不是普通文件。</translation>
    </message>
    <message>
        <source>%1 is a symbolic link.</source>
        <translation>%1 是符号链接。</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 不是普通文件。</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 不是文件夹。</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 属于其他用户。</translation>
    </message>
    <message>
        <source>%1 could not be examined: %2.</source>
        <translation>无法检查 %1：%2。</translation>
    </message>
    <message>
        <source>%1 was not written: that name is taken already.</source>
        <translation>未写入 %1：该名称已被占用。</translation>
    </message>
</context>
<context>
    <name>SequenceWorker</name>
    <message>
        <source>Another instance of the program is activating or deactivating the access point; waiting for it to end...</source>
        <translation>程序的另一个实例正在启动或停用接入点；正在等待其结束……</translation>
    </message>
    <message>
        <source>Another instance of the program did not end its activation or deactivation in time (%1 s); nothing was done.</source>
        <translation>程序的另一个实例未能及时结束启动或停用（%1 秒）；未做任何更改。</translation>
    </message>
</context>
<context>
    <name>ServiceUnits</name>
    <message>
        <source>%1 stays masked: the undo record could not be written. %2</source>
        <translation>%1 仍保持屏蔽：无法写入撤销记录。%2</translation>
    </message>
    <message>
        <source>%1 could not be unmasked.</source>
        <translation>无法解除 %1 的屏蔽。</translation>
    </message>
    <message>
        <source>%1 was masked and has been unmasked for the access point; it is masked again when the access point is deactivated or the program is closed.</source>
        <translation>%1 曾被屏蔽，已为接入点解除屏蔽；停用接入点或关闭程序时将重新屏蔽。</translation>
    </message>
    <message>
        <source>The undo record was not used: %1</source>
        <translation>未使用撤销记录：%1</translation>
    </message>
    <message>
        <source>%1 could not be masked again.</source>
        <translation>无法重新屏蔽 %1。</translation>
    </message>
    <message>
        <source>%1 has been masked again, as it was before the access point was activated.</source>
        <translation>%1 已重新屏蔽，恢复到激活接入点之前的状态。</translation>
    </message>
    <message>
        <source>%1 was left unmasked by a run before the machine was restarted and could not be masked again; the next start tries again.</source>
        <translation>%1 在计算机重启前的一次运行中被取消屏蔽，且未能重新屏蔽；下次启动时将再次尝试。</translation>
    </message>
    <message>
        <source>%1 was left unmasked by a run before the machine was restarted; it has been masked again, as it was before that run.</source>
        <translation>%1 在计算机重启前的一次运行中被取消屏蔽；现已重新屏蔽，恢复为那次运行之前的状态。</translation>
    </message>
</context>
<context>
    <name>SettingsCheck</name>
    <message>
        <source>The network name (SSID) is empty: it must take 1 to %1 bytes.</source>
        <translation>网络名称（SSID）为空：它必须占 1 至 %1 个字节。</translation>
    </message>
    <message>
        <source>The network name (SSID) takes %1 bytes: it must take 1 to %2. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4).</source>
        <translation>网络名称（SSID）占 %1 个字节：它必须占 1 至 %2 个字节。一个拉丁字母、数字或符号占一个字节，其他字符占 2 至 4 个字节（西里尔字母 2 个，汉字 3 个，表情符号 4 个）。</translation>
    </message>
    <message>
        <source>No country is chosen: the country decides which channels and transmit powers the access point may use. Choose one from the list.</source>
        <translation>未选择国家：国家决定接入点可以使用哪些信道和发射功率。请从列表中选择一个。</translation>
    </message>
    <message>
        <source>The country code &quot;%1&quot; is not one the wireless regulatory database knows. Choose a country from the list.</source>
        <translation>无线管制数据库不认识国家代码“%1”。请从列表中选择一个国家。</translation>
    </message>
    <message>
        <source>The country code &quot;%1&quot; is no country&apos;s two-letter code. Choose a country from the list.</source>
        <translation>“%1”不是任何国家的两字母代码。请从列表中选择一个国家。</translation>
    </message>
    <message>
        <source>The access point&apos;s address &quot;%1&quot; is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.1).</source>
        <translation>接入点的地址“%1”不是 IPv4 地址（四个 0 至 255 的数字，例如 192.168.112.1）。</translation>
    </message>
    <message>
        <source>The netmask &quot;%1&quot; is not an IPv4 netmask (such as 255.255.255.0: its one bits come first).</source>
        <translation>子网掩码“%1”不是 IPv4 子网掩码（例如 255.255.255.0：为 1 的位在前）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in the IP range for clients is not an IPv4 address (four numbers from 0 to 255, such as 192.168.112.2).</source>
        <translation>客户端 IP 范围中的“%1”不是 IPv4 地址（四个 0 至 255 的数字，例如 192.168.112.2）。</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is outside the access point&apos;s network %2 (its address %3 with the netmask %4). Both ends of the range must lie in that network.</source>
        <translation>客户端 IP 范围的地址 %1 不在接入点的网络 %2 之内（其地址 %3，子网掩码 %4）。范围的两端都必须在该网络之内。</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is the address of the network %2 itself: no client can have it.</source>
        <translation>客户端 IP 范围的地址 %1 是网络 %2 本身的地址：任何客户端都不能使用它。</translation>
    </message>
    <message>
        <source>The address %1 of the IP range for clients is the broadcast address of the network %2: no client can have it.</source>
        <translation>客户端 IP 范围的地址 %1 是网络 %2 的广播地址：任何客户端都不能使用它。</translation>
    </message>
    <message>
        <source>The IP range for clients runs backwards: its first address %1 comes after its last address %2.</source>
        <translation>客户端 IP 范围的顺序颠倒：其第一个地址 %1 在最后一个地址 %2 之后。</translation>
    </message>
    <message>
        <source>The interface to access the Internet, %1, is the access point&apos;s own interface (WiFi device for AP). Choose the interface that leads to the Internet.</source>
        <translation>连接互联网的接口 %1 是接入点自己的接口（接入点的 WiFi 设备）。请选择通往互联网的接口。</translation>
    </message>
    <message>
        <source>The WiFi device for AP, %1, does not exist on this computer. Choose an existing interface.</source>
        <translation>接入点的 WiFi 设备 %1 在这台计算机上不存在。请选择一个存在的接口。</translation>
    </message>
    <message>
        <source>IPv6 for clients is on, but its network is empty: type an IPv6 network of 64 bits, such as fd3c:29a0:5d60::/64, or turn IPv6 for clients off.</source>
        <translation>已开启客户端 IPv6，但其网络为空：请输入一个 64 位的 IPv6 网络，例如 fd3c:29a0:5d60::/64，或关闭客户端 IPv6。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv6 network the access point can give its clients: type an IPv6 address whose last 64 bits are zero, followed by /64, such as fd3c:29a0:5d60::/64 (not a link-local fe80:: or a multicast ff00:: one).</source>
        <translation>“%1”不是接入点可以分配给客户端的 IPv6 网络：请输入一个最后 64 位为零的 IPv6 地址，后接 /64，例如 fd3c:29a0:5d60::/64（不能是链路本地的 fe80:: 或组播的 ff00:: 网络）。</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings are neither read from nor saved to %1: the program runs with its default settings, and changes last only until it closes.</source>
        <translation>不会从 %1 读取设置，也不会保存到其中：程序使用默认设置运行，所做的更改仅在程序关闭前有效。</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 大于 1 MiB。</translation>
    </message>
    <message>
        <source>The access rights of %1 could not be narrowed: %2.</source>
        <translation>无法收紧 %1 的访问权限：%2。</translation>
    </message>
</context>
<context>
    <name>ShareDialog</name>
    <message>
        <source>Share the network</source>
        <translation>分享网络</translation>
    </message>
    <message>
        <source>Scan the code with a phone or tablet to join the network.</source>
        <translation>用手机或平板电脑扫描此二维码即可连接网络。</translation>
    </message>
    <message>
        <source>Network name:</source>
        <translation>网络名称：</translation>
    </message>
    <message>
        <source>Security:</source>
        <translation>安全性：</translation>
    </message>
    <message>
        <source>Passphrase:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>The network is hidden: the code tells the device to look for it by name.</source>
        <translation>这是隐藏网络：二维码会让设备按名称查找它。</translation>
    </message>
    <message>
        <source>Save as PNG...</source>
        <translation>另存为 PNG...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 cannot be read, so there is no network to share.</source>
        <translation>无法读取接入点的文件 %1，因此没有可分享的网络。</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 is too long to be read whole, so its network cannot be shown for sure.</source>
        <translation>接入点的文件 %1 太长，无法完整读取，因此无法确切显示其网络。</translation>
    </message>
    <message>
        <source>The access point&apos;s file %1 names no network, so there is nothing to share.</source>
        <translation>接入点的文件 %1 中没有指定网络，因此没有可分享的内容。</translation>
    </message>
    <message>
        <source>The network&apos;s name and passphrase are too long for a QR code.</source>
        <translation>网络名称和密码太长，无法生成二维码。</translation>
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
        <translation>无，开放网络</translation>
    </message>
    <message>
        <source>there is no code to save</source>
        <translation>没有可保存的二维码</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>无法写入图片</translation>
    </message>
    <message>
        <source>Save the QR code</source>
        <translation>保存二维码</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG 图片 (*.png)</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>另存为 PNG</translation>
    </message>
    <message>
        <source>The QR code could not be saved to %1: %2.</source>
        <translation>无法将二维码保存到 %1：%2。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>它是一个符号链接</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>The QR code was saved to %1, but it could not be given to the user %2: %3. It belongs to the superuser, and only the superuser can open it.</source>
        <translation>二维码已保存到 %1，但无法将其交给用户 %2：%3。该文件归超级用户所有，只有超级用户才能打开。</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1 could not be created.</source>
        <translation>无法创建 %1。</translation>
    </message>
    <message>
        <source>Aeriso is already running, and its window could not be brought to the front. Only one instance of the program can run at a time.</source>
        <translation>Aeriso 已在运行，但无法将其窗口置于最前。同一时间只能运行一个程序实例。</translation>
    </message>
    <message>
        <source>No socket could be opened at %1: %2.</source>
        <translation>无法在 %1 打开套接字：%2。</translation>
    </message>
    <message>
        <source>A second start of the program cannot reach this one: %1</source>
        <translation>再次启动本程序时将无法联系到此实例：%1</translation>
    </message>
    <message>
        <source>The program cannot make sure that only one instance of it runs: %1</source>
        <translation>程序无法确保只运行一个实例：%1</translation>
    </message>
    <message>
        <source>The program was started again while it runs; this window was brought to the front instead.</source>
        <translation>程序在运行时被再次启动；已将此窗口置于最前，而不是打开新窗口。</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>Ошибка</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Не удалось получить привилегии суперпользователя: ни одну программу повышения привилегий не удалось запустить (опробованы: %1). Установите pkexec и запустите программу снова.</source>
        <translation>无法获取超级用户权限：所有提权程序都无法启动（已尝试：%1）。请安装 pkexec 后重新启动本程序。</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: окно pkexec для ввода пароля было закрыто.</source>
        <translation>程序未以超级用户身份启动：pkexec 的密码输入窗口已被关闭。</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: pkexec не получил разрешения (неверный пароль, нет права на запуск или нет агента аутентификации polkit).</source>
        <translation>程序未以超级用户身份启动：pkexec 未获得授权（密码错误、无权运行，或没有 polkit 身份验证代理）。</translation>
    </message>
    <message>
        <source>Программа не запущена с правами суперпользователя: pkexec был прерван сигналом.</source>
        <translation>程序未以超级用户身份启动：pkexec 被信号终止。</translation>
    </message>
</context>
<context>
    <name>StatusReport</name>
    <message>
        <source>Access point: up</source>
        <translation>接入点：运行中</translation>
    </message>
    <message>
        <source>Access point: down</source>
        <translation>接入点：已停止</translation>
    </message>
    <message>
        <source>  Interface %1: %2</source>
        <translation>  接口 %1：%2</translation>
    </message>
    <message>
        <source>up</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>down</source>
        <translation>已停用</translation>
    </message>
    <message>
        <source>  dnsmasq: %1</source>
        <translation>  dnsmasq：%1</translation>
    </message>
    <message>
        <source>running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>未运行</translation>
    </message>
    <message>
        <source>  hostapd: %1</source>
        <translation>  hostapd：%1</translation>
    </message>
    <message>
        <source>  IP forwarding: %1</source>
        <translation>  IP 转发：%1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Clients: %1</source>
        <translation>客户端：%1</translation>
    </message>
    <message>
        <source>  %1  %2  %3, connected at %4, lease until %5</source>
        <translation>  %1  %2  %3，连接于 %4，租约至 %5</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>（无名称）</translation>
    </message>
    <message>
        <source>, associated</source>
        <translation>，已关联</translation>
    </message>
    <message>
        <source>, not associated</source>
        <translation>，未关联</translation>
    </message>
    <message>
        <source>Traffic on %1: received %2, sent %3</source>
        <translation>%1 上的流量：接收 %2，发送 %3</translation>
    </message>
    <message>
        <source>Traffic on %1: the kernel lists no such interface</source>
        <translation>%1 上的流量：内核中没有此接口</translation>
    </message>
    <message>
        <source>, no device holds it</source>
        <translation>，没有设备持有它</translation>
    </message>
    <message>
        <source>, device %1</source>
        <translation>，设备 %1</translation>
    </message>
    <message>
        <source>unknown (needs the superuser)</source>
        <translation>未知（需要超级用户权限）</translation>
    </message>
    <message>
        <source>Access point: unknown (needs the superuser)</source>
        <translation>接入点：未知（需要超级用户权限）</translation>
    </message>
    <message>
        <source>  Interface: unknown (needs the superuser)</source>
        <translation>  接口：未知（需要超级用户权限）</translation>
    </message>
    <message>
        <source>Clients: unknown (needs the superuser)</source>
        <translation>客户端：未知（需要超级用户权限）</translation>
    </message>
    <message>
        <source>  %1  %2  %3, lease until %4</source>
        <translation>  %1  %2  %3，租约至 %4</translation>
    </message>
    <message>
        <source>Traffic: unknown (needs the superuser)</source>
        <translation>流量：未知（需要超级用户权限）</translation>
    </message>
    <message>
        <source>the interface in use</source>
        <translation>正在使用的接口</translation>
    </message>
    <message>
        <source>dnsmasq&apos;s pid file</source>
        <translation>dnsmasq 的 pid 文件</translation>
    </message>
    <message>
        <source>hostapd&apos;s pid file</source>
        <translation>hostapd 的 pid 文件</translation>
    </message>
    <message>
        <source>the lease file</source>
        <translation>租约文件</translation>
    </message>
    <message>
        <source>the lease length (when the clients connected)</source>
        <translation>租约时长（客户端何时连接）</translation>
    </message>
    <message>
        <source>hostapd&apos;s stations (which devices are associated)</source>
        <translation>hostapd 的站点（哪些设备已关联）</translation>
    </message>
    <message>
        <source>the blocked devices (a blocked device&apos;s lease is listed too)</source>
        <translation>被阻止的设备（被阻止设备的租约也会列出）</translation>
    </message>
    <message>
        <source>Not read without the superuser&apos;s rights: %1.</source>
        <translation>没有超级用户权限无法读取：%1。</translation>
    </message>
    <message>
        <source>, IPv6 %1</source>
        <translation>，IPv6 %1</translation>
    </message>
    <message>
        <source>IPv6 for clients: unknown (needs the superuser)</source>
        <translation>客户端 IPv6：未知（需要超级用户权限）</translation>
    </message>
    <message>
        <source>IPv6 for clients: served, network %1, gateway %2</source>
        <translation>客户端 IPv6：已提供，网络 %1，网关 %2</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (%1 does not hold the gateway&apos;s address %2)</source>
        <translation>客户端 IPv6：未提供（%1 没有网关地址 %2）</translation>
    </message>
    <message>
        <source>IPv6 for clients: not served (%1 holds no gateway address)</source>
        <translation>客户端 IPv6：未提供（%1 没有网关地址）</translation>
    </message>
    <message>
        <source>IPv6 for clients: off</source>
        <translation>客户端 IPv6：关闭</translation>
    </message>
</context>
<context>
    <name>TrayState</name>
    <message>
        <source>Aeriso: access point down</source>
        <translation>Aeriso：接入点已关闭</translation>
    </message>
    <message>
        <source>Aeriso: access point up, 1 client</source>
        <translation>Aeriso：接入点运行中，1 个客户端</translation>
    </message>
    <message>
        <source>Aeriso: access point up, %1 clients</source>
        <translation>Aeriso：接入点运行中，%1 个客户端</translation>
    </message>
</context>
<context>
    <name>UndoRecord</name>
    <message>
        <source>%1 could not be created: %2.</source>
        <translation>无法创建 %1：%2。</translation>
    </message>
    <message>
        <source>%1 may be read or written by other users.</source>
        <translation>其他用户可以读取或写入 %1。</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.</source>
        <translation>无法读取 %1：%2。</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes.</source>
        <translation>%1 大于 %2 字节。</translation>
    </message>
    <message>
        <source>%1 could not be removed: %2.</source>
        <translation>无法删除 %1：%2。</translation>
    </message>
    <message>
        <source>%1 was not changed: the change cannot be written.</source>
        <translation>%1 未更改：无法写入该更改。</translation>
    </message>
    <message>
        <source>%1 could not be locked: %2.</source>
        <translation>无法锁定 %1：%2。</translation>
    </message>
    <message>
        <source>%1 is held by another process that does not let go of it.</source>
        <translation>%1 被另一个进程占用且未被释放。</translation>
    </message>
</context>
</TS>
