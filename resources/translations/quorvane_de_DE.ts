<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CBoundedReply</name>
    <message>
        <source>The connection to the host broke off.</source>
        <translation>Die Verbindung zum Server ist abgebrochen.</translation>
    </message>
    <message>
        <source>The host&apos;s answer cannot be read.</source>
        <translation>Die Antwort des Servers kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The host&apos;s answer is too long.</source>
        <translation>Die Antwort des Servers ist zu lang.</translation>
    </message>
    <message>
        <source>The host did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
</context>
<context>
    <name>CDialogTextEditor</name>
    <message>
        <source>Text editor</source>
        <translation>Texteditor</translation>
    </message>
    <message>
        <source>Type your text:</source>
        <translation>Geben Sie Ihren Text ein:</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
</context>
<context>
    <name>CMdiScreenForm</name>
    <message>
        <source>Screen%1</source>
        <translation>Bild%1</translation>
    </message>
</context>
<context>
    <name>CMyToolBar</name>
    <message>
        <source>Quorvane Plus - Tool bar</source>
        <translation>Quorvane Plus - Werkzeugleiste</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Farbe auswählen</translation>
    </message>
    <message>
        <source>Customize pen width</source>
        <translation>Stiftbreite anpassen</translation>
    </message>
    <message>
        <source>Pixels:</source>
        <translation>Pixel:</translation>
    </message>
</context>
<context>
    <name>CNewFile</name>
    <message>
        <source>New image</source>
        <translation>Neues Bild</translation>
    </message>
    <message>
        <source>New image size</source>
        <translation>Größe des neuen Bildes</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
</context>
<context>
    <name>CPngWriter</name>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>CPngChunkCheck</name>
    <message>
        <source>The PNG file is cut short inside a chunk.</source>
        <translation>Die PNG-Datei endet mitten in einem Block.</translation>
    </message>
    <message>
        <source>The PNG file is damaged: its %1 chunk claims %2 bytes, more than a PNG chunk may hold.</source>
        <translation>Die PNG-Datei ist beschädigt: ihr Block %1 gibt %2 Bytes an, mehr als ein PNG-Block fassen darf.</translation>
    </message>
    <message>
        <source>The PNG file is damaged: its %1 chunk claims %2 bytes, but only %3 follow it.</source>
        <translation>Die PNG-Datei ist beschädigt: ihr Block %1 gibt %2 Bytes an, doch nur %3 folgen ihm.</translation>
    </message>
</context>
<context>
    <name>CScreen</name>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Bilddateien (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>Save screenshot to file</source>
        <translation>Bildschirmfoto in Datei speichern</translation>
    </message>
    <message>
        <source>PNG (*.png);;JPG (*.jpg)</source>
        <translation>PNG (*.png);;JPG (*.jpg)</translation>
    </message>
    <message>
        <source>The file %1 could not be written:
%2</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The image %1 could not be opened:
%2</source>
        <translation>Das Bild %1 konnte nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
</context>
<context>
    <name>CSettings</name>
    <message>
        <source>No secret store is available: the key is kept only until the program ends.</source>
        <translation>Kein Schlüsselspeicher verfügbar: Der Schlüssel bleibt nur bis zum Programmende erhalten.</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Select Watermark picture</source>
        <translation>Bild für das Wasserzeichen auswählen</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Bilddateien (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>Editor mode</source>
        <translation>Editormodus</translation>
    </message>
    <message>
        <source>Lite - single mode</source>
        <translation>Einfach - ein Fenster</translation>
    </message>
    <message>
        <source>Extended - multi mode</source>
        <translation>Erweitert - mehrere Fenster</translation>
    </message>
    <message>
        <source>Screenshot output format</source>
        <translation>Ausgabeformat des Bildschirmfotos</translation>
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
        <translation>niedrig</translation>
    </message>
    <message>
        <source>high</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Screenshot with delay</source>
        <translation>Bildschirmfoto mit Verzögerung</translation>
    </message>
    <message>
        <source>Create screenshot after</source>
        <translation>Bildschirmfoto aufnehmen nach</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Screenshot preview</source>
        <translation>Vorschau des Bildschirmfotos</translation>
    </message>
    <message>
        <source>Automatically open screenshot in browser after upload</source>
        <translation>Bildschirmfoto nach dem Hochladen im Browser öffnen</translation>
    </message>
    <message>
        <source>Screenshot settings</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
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
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Besuchen Sie die Website &lt;/span&gt;&lt;a href=&quot;http://127.0.0.1:8466&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;http://127.0.0.1:8466&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; und legen Sie ein Konto an.&lt;/span&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Nach der Anmeldung finden Sie dort den &lt;/span&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Kontozugangsschlüssel&lt;/span&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; - mit diesem Schlüssel werden Ihre Bildschirmfotos Ihrem Konto zugeordnet. &lt;/span&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:8pt;&quot;&gt;&lt;/p&gt;
&lt;p align=&quot;justify&quot; style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Auf der Website sehen Sie eine Liste all Ihrer Bildschirmfotos; Sie können sie dort löschen, Statistiken ansehen und vieles mehr...&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Account access key</source>
        <translation>Kontozugangsschlüssel</translation>
    </message>
    <message>
        <source>Account settings</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Clipboard content</source>
        <translation>Inhalt der Zwischenablage</translation>
    </message>
    <message>
        <source>Direct link in clipboard</source>
        <translation>Direkter Link</translation>
    </message>
    <message>
        <source>http://127.0.0.1:8466/...</source>
        <translation>http://127.0.0.1:8466/...</translation>
    </message>
    <message>
        <source>Forum BB Code with link</source>
        <translation>BB-Code mit Link für Foren</translation>
    </message>
    <message>
        <source>[url=http://127.0.0.1:8466/v/...][img]http://127.0.0.1:8466/small/...[/img][/url]</source>
        <translation>[url=http://127.0.0.1:8466/v/...][img]http://127.0.0.1:8466/small/...[/img][/url]</translation>
    </message>
    <message>
        <source>Short link</source>
        <translation>Kurzlink</translation>
    </message>
    <message>
        <source>http://127.0.0.1:8466/s/qvxmzr2k7d4a</source>
        <translation>http://127.0.0.1:8466/s/qvxmzr2k7d4a</translation>
    </message>
    <message>
        <source>Blog link</source>
        <translation>Link für Blogs</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;http://127.0.0.1:8466/v/...&quot;&gt;
&lt;img src=&quot;http://127.0.0.1:8466/small/...&quot; alt=&quot;Screenshot&quot;&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;http://127.0.0.1:8466/v/...&quot;&gt;
&lt;img src=&quot;http://127.0.0.1:8466/small/...&quot; alt=&quot;Screenshot&quot;&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>HTML Template</source>
        <translation>HTML-Vorlage</translation>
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
        <translation>Platzhalter: [LINK], [FILE], [THUMBNAIL]</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>Add watermark on screenshots</source>
        <translation>Wasserzeichen in Bildschirmfotos einfügen</translation>
    </message>
    <message>
        <source>Watermark position</source>
        <translation>Position des Wasserzeichens</translation>
    </message>
    <message>
        <source>Left Top</source>
        <translation>Links oben</translation>
    </message>
    <message>
        <source>Left Bottom</source>
        <translation>Links unten</translation>
    </message>
    <message>
        <source>Right Top</source>
        <translation>Rechts oben</translation>
    </message>
    <message>
        <source>Right Bottom</source>
        <translation>Rechts unten</translation>
    </message>
    <message>
        <source>Watermark type</source>
        <translation>Art des Wasserzeichens</translation>
    </message>
    <message>
        <source>Text watermark</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>This is a watermark</source>
        <translation>Dies ist ein Wasserzeichen</translation>
    </message>
    <message>
        <source>Picture watermark</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Current date time</source>
        <translation>Aktuelles Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Check updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>CToolAction</name>
    <message>
        <source>Boxing</source>
        <translation>Boxen</translation>
    </message>
    <message>
        <source>I hate my screen :)</source>
        <translation>Ich hasse meinen Bildschirm :)</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Draw ellipse</source>
        <translation>Ellipse zeichnen</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Draw rectangle</source>
        <translation>Rechteck zeichnen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Draw line</source>
        <translation>Linie zeichnen</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Draw arrow</source>
        <translation>Pfeil zeichnen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Draw Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Blur area</source>
        <translation>Bereich weichzeichnen</translation>
    </message>
    <message>
        <source>Hide area under Blur</source>
        <translation>Bereich durch Weichzeichnen unkenntlich machen</translation>
    </message>
    <message>
        <source>Bug Arrow</source>
        <translation>Fehler-Pfeil</translation>
    </message>
    <message>
        <source>Draw Bug Arrow</source>
        <translation>Fehler-Pfeil zeichnen</translation>
    </message>
    <message>
        <source>OK Arrow</source>
        <translation>OK-Pfeil</translation>
    </message>
    <message>
        <source>Draw OK Arrow</source>
        <translation>OK-Pfeil zeichnen</translation>
    </message>
    <message>
        <source>Question Arrow</source>
        <translation>Frage-Pfeil</translation>
    </message>
    <message>
        <source>Draw Question Arrow</source>
        <translation>Frage-Pfeil zeichnen</translation>
    </message>
    <message>
        <source>WTF? Arrow</source>
        <translation>WTF?-Pfeil</translation>
    </message>
    <message>
        <source>Draw WTF Arrow</source>
        <translation>WTF-Pfeil zeichnen</translation>
    </message>
    <message>
        <source>Blonde Arrow</source>
        <translation>Blondinen-Pfeil</translation>
    </message>
    <message>
        <source>Draw Blonde Arrow</source>
        <translation>Blondinen-Pfeil zeichnen</translation>
    </message>
    <message>
        <source>Numbered Arrow</source>
        <translation>Nummerierter Pfeil</translation>
    </message>
    <message>
        <source>Draw Numbered Arrows</source>
        <translation>Nummerierte Pfeile zeichnen</translation>
    </message>
    <message>
        <source>Cancel Arrow</source>
        <translation>Abbruch-Pfeil</translation>
    </message>
    <message>
        <source>Draw Cancel Arrows</source>
        <translation>Abbruch-Pfeile zeichnen</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Add another picture inside screenshot</source>
        <translation>Ein weiteres Bild in das Bildschirmfoto einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete selected object</source>
        <translation>Ausgewähltes Objekt löschen</translation>
    </message>
    <message>
        <source>Pen color</source>
        <translation>Stiftfarbe</translation>
    </message>
    <message>
        <source>Select draw pen color</source>
        <translation>Stiftfarbe auswählen</translation>
    </message>
    <message>
        <source>Pen width</source>
        <translation>Stiftbreite</translation>
    </message>
    <message>
        <source>Select draw pen width</source>
        <translation>Stiftbreite auswählen</translation>
    </message>
    <message>
        <source>Upload screenshot on server</source>
        <translation>Bildschirmfoto auf den Server hochladen</translation>
    </message>
    <message>
        <source>Save screenshot on disk</source>
        <translation>Bildschirmfoto als Datei speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Left mouse click Arrow</source>
        <translation>Linksklick-Pfeil</translation>
    </message>
    <message>
        <source>Draw Left mouse click Arrow</source>
        <translation>Linksklick-Pfeil zeichnen</translation>
    </message>
    <message>
        <source>Right mouse click Arrow</source>
        <translation>Rechtsklick-Pfeil</translation>
    </message>
    <message>
        <source>Draw Right mouse click Arrow</source>
        <translation>Rechtsklick-Pfeil zeichnen</translation>
    </message>
</context>
<context>
    <name>CUploader</name>
    <message>
        <source>The host&apos;s answer holds no link of the chosen kind.</source>
        <translation>Die Antwort des Servers enthält keinen Link der gewählten Art.</translation>
    </message>
    <message>
        <source>Link to your screenshot:</source>
        <translation>Link zu Ihrem Bildschirmfoto:</translation>
    </message>
    <message>
        <source>It has been copied into clipboard.
Press CTRL+V or SHIFT+INS for paste link anywhere.</source>
        <translation>Er wurde in die Zwischenablage kopiert.
Mit STRG+V oder UMSCHALT+EINFG fügen Sie den Link an beliebiger Stelle ein.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Some screenshots hold drawing that was not saved or uploaded.
Discard it?</source>
        <translation>Einige Bildschirmfotos enthalten Zeichnungen, die weder gespeichert noch hochgeladen wurden.
Verwerfen?</translation>
    </message>
    <message>
        <source>The image could not be written.</source>
        <translation>Das Bild konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Quorvane Plus</source>
        <translation>Quorvane Plus</translation>
    </message>
    <message>
        <source>Current object size</source>
        <translation>Größe des aktuellen Objekts</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Current pen color</source>
        <translation>Aktuelle Stiftfarbe</translation>
    </message>
    <message>
        <source>Current pen width</source>
        <translation>Aktuelle Stiftbreite</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Eine neue Datei erstellen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Eine vorhandene Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Das Dokument auf dem Datenträger speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Close the active window</source>
        <translation>Das aktive Fenster schließen</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>&amp;Alle schließen</translation>
    </message>
    <message>
        <source>Close all the windows</source>
        <translation>Alle Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Tile the windows</source>
        <translation>Die Fenster nebeneinander anordnen</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>Cascade the windows</source>
        <translation>Die Fenster überlappend anordnen</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>Nä&amp;chstes</translation>
    </message>
    <message>
        <source>Move the focus to the next window</source>
        <translation>Den Fokus auf das nächste Fenster setzen</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Vorheriges</translation>
    </message>
    <message>
        <source>Move the focus to the previous window</source>
        <translation>Den Fokus auf das vorherige Fenster setzen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Informationen über die Anwendung anzeigen</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Informationen über die Qt-Bibliothek anzeigen</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <source>My Screenshots on server</source>
        <translation>Meine Bildschirmfotos auf dem Server</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Switch layout direction</source>
        <translation>Layoutrichtung umschalten</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Bilddateien (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Datei geladen</translation>
    </message>
    <message>
        <source>Save screenshot to file</source>
        <translation>Bildschirmfoto in Datei speichern</translation>
    </message>
    <message>
        <source>PNG (*.png);;JPG (*.jpg)</source>
        <translation>PNG (*.png);;JPG (*.jpg)</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Datei gespeichert</translation>
    </message>
    <message>
        <source>The screenshot could not be saved to %1:
%2</source>
        <translation>Das Bildschirmfoto konnte nicht unter %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>The image %1 could not be opened:
%2</source>
        <translation>Das Bild %1 konnte nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>About Quorvane</source>
        <translation>Über Quorvane</translation>
    </message>
    <message>
        <source>Super puper</source>
        <translation>Super-duper</translation>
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
        <translation>Ihre Quorvane-Version </translation>
    </message>
    <message>
        <source>quorvane</source>
        <translation>quorvane</translation>
    </message>
    <message>
        <source>I can not detect any system tray on this system.</source>
        <translation>Auf diesem System wurde kein Infobereich (System-Tray) gefunden.</translation>
    </message>
</context>
<context>
    <name>SystemTray</name>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Error: the screen could not be captured; the picture came back empty.</source>
        <translation>Fehler: Der Bildschirm konnte nicht aufgenommen werden; das Bild ist leer.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Screenshot</source>
        <translation>&amp;Bildschirmfoto</translation>
    </message>
    <message>
        <source>&amp;Screenshot with delay</source>
        <translation>Bildschirmfoto mit &amp;Verzögerung</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Screenshot from clipboard</source>
        <translation>Bildschirmfoto aus der &amp;Zwischenablage</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
</context>
</TS>
