<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>CBoundedReply</name>
    <message>
        <source>The connection to the host broke off.</source>
        <translation>Соединение с сервером прервалось.</translation>
    </message>
    <message>
        <source>The host&apos;s answer cannot be read.</source>
        <translation>Ответ сервера невозможно прочитать.</translation>
    </message>
    <message>
        <source>The host&apos;s answer is too long.</source>
        <translation>Ответ сервера слишком длинный.</translation>
    </message>
    <message>
        <source>The host did not answer in time.</source>
        <translation>Сервер не ответил вовремя.</translation>
    </message>
</context>
<context>
    <name>CDialogTextEditor</name>
    <message>
        <source>Text editor</source>
        <translation>Редактор текста</translation>
    </message>
    <message>
        <source>Type your text:</source>
        <translation>Введите текст:</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
</context>
<context>
    <name>CMdiScreenForm</name>
    <message>
        <source>Screen%1</source>
        <translation>Изображение%1</translation>
    </message>
</context>
<context>
    <name>CMyToolBar</name>
    <message>
        <source>Quorvane Plus - Tool bar</source>
        <translation>Quorvane Plus - Панель инструментов</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Выбор цвета</translation>
    </message>
    <message>
        <source>Customize pen width</source>
        <translation>Настройка толщины пера</translation>
    </message>
    <message>
        <source>Pixels:</source>
        <translation>Толщина в пикселях:</translation>
    </message>
</context>
<context>
    <name>CNewFile</name>
    <message>
        <source>New image</source>
        <translation>Новое изображение</translation>
    </message>
    <message>
        <source>New image size</source>
        <translation>Размер нового изображения</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Ширина:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>пикселей</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Высота:</translation>
    </message>
</context>
<context>
    <name>CPngWriter</name>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
</context>
<context>
    <name>CPngChunkCheck</name>
    <message>
        <source>The PNG file is cut short inside a chunk.</source>
        <translation>Файл PNG обрывается посреди блока.</translation>
    </message>
    <message>
        <source>The PNG file is damaged: its %1 chunk claims %2 bytes, more than a PNG chunk may hold.</source>
        <translation>Файл PNG повреждён: его блок %1 заявляет %2 байт, больше, чем может содержать блок PNG.</translation>
    </message>
    <message>
        <source>The PNG file is damaged: its %1 chunk claims %2 bytes, but only %3 follow it.</source>
        <translation>Файл PNG повреждён: его блок %1 заявляет %2 байт, но за ним следует лишь %3.</translation>
    </message>
</context>
<context>
    <name>CScreen</name>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Файлы изображений (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>Save screenshot to file</source>
        <translation>Сохранить снимок в файл</translation>
    </message>
    <message>
        <source>PNG (*.png);;JPG (*.jpg)</source>
        <translation>PNG (*.png);;JPG (*.jpg)</translation>
    </message>
    <message>
        <source>The file %1 could not be written:
%2</source>
        <translation>Не удалось записать файл %1:
%2</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Не обычный файл</translation>
    </message>
    <message>
        <source>The image %1 could not be opened:
%2</source>
        <translation>Не удалось открыть изображение %1:
%2</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Идёт загрузка на сервер</translation>
    </message>
</context>
<context>
    <name>CSettings</name>
    <message>
        <source>No secret store is available: the key is kept only until the program ends.</source>
        <translation>Хранилище секретов недоступно: ключ сохранится только до завершения программы.</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>Select Watermark picture</source>
        <translation>Выбор изображения для водяного знака</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Файлы изображений (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>Editor mode</source>
        <translation>Режим редактора</translation>
    </message>
    <message>
        <source>Lite - single mode</source>
        <translation>Простой - одно окно</translation>
    </message>
    <message>
        <source>Extended - multi mode</source>
        <translation>Расширенный - много окон</translation>
    </message>
    <message>
        <source>Screenshot output format</source>
        <translation>Формат снимка</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>low</source>
        <translation>низкое</translation>
    </message>
    <message>
        <source>high</source>
        <translation>высокое</translation>
    </message>
    <message>
        <source>Screenshot with delay</source>
        <translation>Снимок с задержкой</translation>
    </message>
    <message>
        <source>Create screenshot after</source>
        <translation>Сделать снимок через</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <source>Screenshot preview</source>
        <translation>Просмотр снимка</translation>
    </message>
    <message>
        <source>Automatically open screenshot in browser after upload</source>
        <translation>Открывать снимок в браузере после загрузки</translation>
    </message>
    <message>
        <source>Screenshot settings</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Please visit the &lt;/span&gt;&lt;a href=&quot;http://127.0.0.1:8466&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;http://127.0.0.1:8466&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; web site and create account.&lt;/span&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;After login you can find &lt;/span&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Account access key&lt;/span&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; - this key using for assign   your screenshots to you account. &lt;/span&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;On web site you can see a list of all your screenshots, delete, view statistics and other...&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Зайдите на сайт &lt;/span&gt;&lt;a href=&quot;http://127.0.0.1:8466&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;http://127.0.0.1:8466&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; и создайте учётную запись.&lt;/span&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;После входа в систему вы найдёте там &lt;/span&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;ключ доступа к учётной записи&lt;/span&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; - по этому ключу ваши снимки привязываются к вашей учётной записи. &lt;/span&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;На сайте можно просмотреть список всех ваших снимков, удалить их, посмотреть статистику и многое другое...&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Account access key</source>
        <translation>Ключ доступа к учётной записи</translation>
    </message>
    <message>
        <source>Account settings</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Clipboard content</source>
        <translation>Содержимое буфера обмена</translation>
    </message>
    <message>
        <source>Direct link in clipboard</source>
        <translation>Прямая ссылка</translation>
    </message>
    <message>
        <source>http://127.0.0.1:8466/...</source>
        <translation>http://127.0.0.1:8466/...</translation>
    </message>
    <message>
        <source>Forum BB Code with link</source>
        <translation>BB-код со ссылкой для форума</translation>
    </message>
    <message>
        <source>[url=http://127.0.0.1:8466/v/...][img]http://127.0.0.1:8466/small/...[/img][/url]</source>
        <translation>[url=http://127.0.0.1:8466/v/...][img]http://127.0.0.1:8466/small/...[/img][/url]</translation>
    </message>
    <message>
        <source>Short link</source>
        <translation>Короткая ссылка</translation>
    </message>
    <message>
        <source>http://127.0.0.1:8466/s/qvxmzr2k7d4a</source>
        <translation>http://127.0.0.1:8466/s/qvxmzr2k7d4a</translation>
    </message>
    <message>
        <source>Blog link</source>
        <translation>Ссылка для блога</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;http://127.0.0.1:8466/v/...&quot;&gt;
&lt;img src=&quot;http://127.0.0.1:8466/small/...&quot; alt=&quot;Screenshot&quot;&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;http://127.0.0.1:8466/v/...&quot;&gt;
&lt;img src=&quot;http://127.0.0.1:8466/small/...&quot; alt=&quot;Screenshot&quot;&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>HTML Template</source>
        <translation>HTML-шаблон</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;&amp;lt;a href=&amp;quot;[LINK]&amp;quot;&amp;gt;&amp;lt;img src=&amp;quot;[FILE]&amp;quot;&amp;gt;&amp;lt;/a&amp;gt;&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;&amp;lt;a href=&amp;quot;[LINK]&amp;quot;&amp;gt;&amp;lt;img src=&amp;quot;[FILE]&amp;quot;&amp;gt;&amp;lt;/a&amp;gt;&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Placeholders: [LINK], [FILE], [THUMBNAIL]</source>
        <translation>Подстановки: [LINK], [FILE], [THUMBNAIL]</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Буфер обмена</translation>
    </message>
    <message>
        <source>Add watermark on screenshots</source>
        <translation>Добавлять водяной знак на снимки</translation>
    </message>
    <message>
        <source>Watermark position</source>
        <translation>Положение водяного знака</translation>
    </message>
    <message>
        <source>Left Top</source>
        <translation>Слева сверху</translation>
    </message>
    <message>
        <source>Left Bottom</source>
        <translation>Слева снизу</translation>
    </message>
    <message>
        <source>Right Top</source>
        <translation>Справа сверху</translation>
    </message>
    <message>
        <source>Right Bottom</source>
        <translation>Справа снизу</translation>
    </message>
    <message>
        <source>Watermark type</source>
        <translation>Тип водяного знака</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>This is a watermark</source>
        <translation>Это водяной знак</translation>
    </message>
    <message>
        <source>Picture watermark</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Файл:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Current date time</source>
        <translation>Текущие дата и время</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Водяной знак</translation>
    </message>
    <message>
        <source>Check updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
</context>
<context>
    <name>CToolAction</name>
    <message>
        <source>Boxing</source>
        <translation>Бокс</translation>
    </message>
    <message>
        <source>I hate my screen :)</source>
        <translation>Ненавижу свой экран :)</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Карандаш</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Эллипс</translation>
    </message>
    <message>
        <source>Draw ellipse</source>
        <translation>Нарисовать эллипс</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <source>Draw rectangle</source>
        <translation>Нарисовать прямоугольник</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <source>Draw line</source>
        <translation>Нарисовать линию</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Стрелка</translation>
    </message>
    <message>
        <source>Draw arrow</source>
        <translation>Нарисовать стрелку</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Обрезать</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Draw Text</source>
        <translation>Добавить текст</translation>
    </message>
    <message>
        <source>Blur area</source>
        <translation>Размыть область</translation>
    </message>
    <message>
        <source>Hide area under Blur</source>
        <translation>Скрыть область под размытием</translation>
    </message>
    <message>
        <source>Bug Arrow</source>
        <translation>Стрелка «Ошибка»</translation>
    </message>
    <message>
        <source>Draw Bug Arrow</source>
        <translation>Нарисовать стрелку «Ошибка»</translation>
    </message>
    <message>
        <source>OK Arrow</source>
        <translation>Стрелка «OK»</translation>
    </message>
    <message>
        <source>Draw OK Arrow</source>
        <translation>Нарисовать стрелку «OK»</translation>
    </message>
    <message>
        <source>Question Arrow</source>
        <translation>Стрелка «Вопрос»</translation>
    </message>
    <message>
        <source>Draw Question Arrow</source>
        <translation>Нарисовать стрелку «Вопрос»</translation>
    </message>
    <message>
        <source>WTF? Arrow</source>
        <translation>Стрелка «WTF?»</translation>
    </message>
    <message>
        <source>Draw WTF Arrow</source>
        <translation>Нарисовать стрелку «WTF»</translation>
    </message>
    <message>
        <source>Blonde Arrow</source>
        <translation>Стрелка «Блондинка»</translation>
    </message>
    <message>
        <source>Draw Blonde Arrow</source>
        <translation>Нарисовать стрелку «Блондинка»</translation>
    </message>
    <message>
        <source>Numbered Arrow</source>
        <translation>Нумерованная стрелка</translation>
    </message>
    <message>
        <source>Draw Numbered Arrows</source>
        <translation>Нарисовать нумерованные стрелки</translation>
    </message>
    <message>
        <source>Cancel Arrow</source>
        <translation>Стрелка «Отмена»</translation>
    </message>
    <message>
        <source>Draw Cancel Arrows</source>
        <translation>Нарисовать стрелки «Отмена»</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Добавить изображение</translation>
    </message>
    <message>
        <source>Add another picture inside screenshot</source>
        <translation>Вставить в снимок другое изображение</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Delete selected object</source>
        <translation>Удалить выделенный объект</translation>
    </message>
    <message>
        <source>Pen color</source>
        <translation>Цвет пера</translation>
    </message>
    <message>
        <source>Select draw pen color</source>
        <translation>Выбрать цвет пера</translation>
    </message>
    <message>
        <source>Pen width</source>
        <translation>Толщина пера</translation>
    </message>
    <message>
        <source>Select draw pen width</source>
        <translation>Выбрать толщину пера</translation>
    </message>
    <message>
        <source>Upload screenshot on server</source>
        <translation>Загрузить снимок на сервер</translation>
    </message>
    <message>
        <source>Save screenshot on disk</source>
        <translation>Сохранить снимок на диск</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Left mouse click Arrow</source>
        <translation>Стрелка «Щелчок левой кнопкой»</translation>
    </message>
    <message>
        <source>Draw Left mouse click Arrow</source>
        <translation>Нарисовать стрелку «Щелчок левой кнопкой»</translation>
    </message>
    <message>
        <source>Right mouse click Arrow</source>
        <translation>Стрелка «Щелчок правой кнопкой»</translation>
    </message>
    <message>
        <source>Draw Right mouse click Arrow</source>
        <translation>Нарисовать стрелку «Щелчок правой кнопкой»</translation>
    </message>
</context>
<context>
    <name>CUploader</name>
    <message>
        <source>The host&apos;s answer holds no link of the chosen kind.</source>
        <translation>В ответе сервера нет ссылки выбранного вида.</translation>
    </message>
    <message>
        <source>Link to your screenshot:</source>
        <translation>Ссылка на ваш снимок:</translation>
    </message>
    <message>
        <source>It has been copied into clipboard.
Press CTRL+V or SHIFT+INS for paste link anywhere.</source>
        <translation>Она скопирована в буфер обмена.
Нажмите CTRL+V или SHIFT+INS, чтобы вставить ссылку в любое место.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Some screenshots hold drawing that was not saved or uploaded.
Discard it?</source>
        <translation>Некоторые снимки содержат рисунки, которые не были ни сохранены, ни загружены.
Отказаться от них?</translation>
    </message>
    <message>
        <source>The image could not be written.</source>
        <translation>Не удалось записать изображение.</translation>
    </message>
    <message>
        <source>Quorvane Plus</source>
        <translation>Quorvane Plus</translation>
    </message>
    <message>
        <source>Current object size</source>
        <translation>Размер текущего объекта</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Current pen color</source>
        <translation>Текущий цвет пера</translation>
    </message>
    <message>
        <source>Current pen width</source>
        <translation>Текущая толщина пера</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Создать новый файл</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Открыть существующий файл</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Со&amp;хранить</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Сохранить документ на диск</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Выйти из приложения</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Close the active window</source>
        <translation>Закрыть активное окно</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>Закрыть &amp;все</translation>
    </message>
    <message>
        <source>Close all the windows</source>
        <translation>Закрыть все окна</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Мозаика</translation>
    </message>
    <message>
        <source>Tile the windows</source>
        <translation>Расположить окна мозаикой</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Каскадом</translation>
    </message>
    <message>
        <source>Cascade the windows</source>
        <translation>Расположить окна каскадом</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>С&amp;ледующее</translation>
    </message>
    <message>
        <source>Move the focus to the next window</source>
        <translation>Перейти к следующему окну</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Предыдущее</translation>
    </message>
    <message>
        <source>Move the focus to the previous window</source>
        <translation>Перейти к предыдущему окну</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Показать сведения о программе</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>О &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Показать сведения о библиотеке Qt</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Параметры...</translation>
    </message>
    <message>
        <source>My Screenshots on server</source>
        <translation>Мои снимки на сервере</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Switch layout direction</source>
        <translation>Сменить направление интерфейса</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Сервис</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Окно</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Файлы изображений (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Файл загружен</translation>
    </message>
    <message>
        <source>Save screenshot to file</source>
        <translation>Сохранить снимок в файл</translation>
    </message>
    <message>
        <source>PNG (*.png);;JPG (*.jpg)</source>
        <translation>PNG (*.png);;JPG (*.jpg)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Файл сохранён</translation>
    </message>
    <message>
        <source>The screenshot could not be saved to %1:
%2</source>
        <translation>Не удалось сохранить снимок в %1:
%2</translation>
    </message>
    <message>
        <source>The image %1 could not be opened:
%2</source>
        <translation>Не удалось открыть изображение %1:
%2</translation>
    </message>
    <message>
        <source>About Quorvane</source>
        <translation>О программе Quorvane</translation>
    </message>
    <message>
        <source>Super puper</source>
        <translation>Супер-пупер</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Your Quorvane version </source>
        <translation>Ваша версия Quorvane </translation>
    </message>
    <message>
        <source>quorvane</source>
        <translation>quorvane</translation>
    </message>
    <message>
        <source>I can not detect any system tray on this system.</source>
        <translation>Не удаётся обнаружить системный трей в этой системе.</translation>
    </message>
</context>
<context>
    <name>SystemTray</name>
    <message>
        <source>Screenshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Error: the screen could not be captured; the picture came back empty.</source>
        <translation>Ошибка: не удалось сделать снимок экрана, изображение пустое.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Screenshot</source>
        <translation>&amp;Снимок экрана</translation>
    </message>
    <message>
        <source>&amp;Screenshot with delay</source>
        <translation>Снимок с &amp;задержкой</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Настройки...</translation>
    </message>
    <message>
        <source>&amp;Screenshot from clipboard</source>
        <translation>Снимок из &amp;буфера обмена</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузка на сервер</translation>
    </message>
</context>
</TS>
