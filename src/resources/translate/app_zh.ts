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
        <translation>热点已上线</translation>
    </message>
    <message>
        <source>AP offline because </source>
        <translation>热点未运行，原因：</translation>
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
        <source>&lt;h3&gt;&lt;font color="green"&gt;Активировано&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color="green"&gt;已启用&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color="red"&gt;Отключена&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color="red"&gt;已停用&lt;/font&gt;&lt;/h3&gt;</translation>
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
</context>
</TS>
