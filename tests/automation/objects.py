"""Scenarios against an editor serving on the session bus: objects.py SCENARIO DATA_FOLDER WORK_FOLDER.

Exit status 0 when every check held; otherwise the failed check on standard error. A line
"PAUSE" on standard output waits for a line on standard input: the test does something in the
editor meanwhile (closes a document, as a user would).
"""
import os
import stat
import subprocess
import sys
import traceback

import dbus

from lexara_client import (FAILED, INVALID_ARGS, NO_TIMEOUT, NOTHING, Client, check, check_failure, failure)


def pause():
    print('PAUSE', flush=True)
    sys.stdin.readline()


def xml_of(client, document_path):
    dom = client.document(document_path).get_XMLDOMDocument()
    return str(client.node(dom).get_xml())


def application(bus, data, work):
    first, second = Client(bus), Client(bus)
    # Every request makes an Application of its own, with objects of its own.
    check(first.app_path != second.app_path, True, 'two Application objects')
    check(first.app.get_Documents() != second.app.get_Documents(), True, 'two Documents objects')
    check(str(first.app.get_Documents()), first.app_path + '/Documents', 'Documents path')
    check(str(first.app.get_ProjectFolder()), first.app_path + '/ProjectFolder', 'ProjectFolder path')
    check(str(first.app.get_DTDElementBar()), first.app_path + '/DTDElementBar', 'DTDElementBar path')
    documents = first.object(first.app.get_Documents(), 'IDocuments')
    check(str(documents.get_Application()), first.app_path, 'Documents.Application')

    # Only -1 shows the window; 1 hides it like any other value.
    for value, expected in ((-1, -1), (1, 0), (-1, -1), (0, 0)):
        first.app.put_Visible(dbus.Int16(value))
        check(int(first.app.get_Visible()), expected, f'Visible after put {value}')
    first.app.put_Status('Working on it')
    check(str(second.app.get_Status()), 'Working on it', 'Status')
    check(str(first.app.get_Title()).startswith('Lexara'), True, 'Title ' + str(first.app.get_Title()))
    first.app.SetWindowPosition(10, 20, 640, 480)
    check(int(first.app.get_Visible()), -1, 'Visible after SetWindowPosition')
    first.app.Maximize()
    first.app.Restore()
    first.app.put_Visible(dbus.Int16(0))


def documents(bus, data, work):
    client = Client(bus)
    docs = client.documents()
    check(int(docs.get_Count()), 0, 'Count with nothing open')
    check_failure(FAILED, 'Active Document is not in focus', docs.get_ActiveDocument)
    check_failure(FAILED, 'Active Document is not in focus', client.app.get_ActiveDocument)
    docs.CloseAll(timeout=1000)

    a = client.open(os.path.join(data, 'a.xml'))
    b = client.open(os.path.join(data, 'b.xml'))
    check(int(docs.get_Count()), 2, 'Count')
    # Most recently opened first; an index is any whole number, also as text.
    for index, expected in ((0, b), (1, a), ('1', a), (dbus.Byte(0), b), (1.0, a)):
        check(str(docs.Item(index, signature='v')), expected, f'Item({index!r})')
    check([str(p) for p in docs.get__NewEnum()], [b, a], '_NewEnum')
    for index in (2, -1, 'one', 1.5, True, dbus.Array([1], signature='i')):
        check_failure(INVALID_ARGS, 'Invalid index', docs.Item, index, signature='v')

    # Two reads of the active document give two objects for it; the list keeps its own.
    active = [str(docs.get_ActiveDocument()) for _ in range(2)]
    check(active[0] != active[1] and b not in active, True, f'ActiveDocument objects {active}')
    check(str(client.document(active[0]).get_Path()), os.path.join(data, 'b.xml'), 'active document')

    client.document(b).Close()
    check(int(docs.get_Count()), 1, 'Count after Close')
    check(str(docs.Item(0, signature='v')), a, 'the same object moves up')
    # The closed document's objects stay reachable and answer, never crash.
    check_failure(FAILED, 'Invalid XML Document', client.document(b).get_Title)
    check_failure(FAILED, 'Invalid XML Document', client.document(active[0]).get_Title)
    check_failure(FAILED, 'Invalid XML Document', client.object(b + '/TreeView', 'ITreeView').get_Visible)
    check_failure(FAILED, 'Invalid XML Document', client.object(b + '/ListView/ListItems', 'IListItems').get_Count)
    check_failure(FAILED, 'Invalid XML Document', client.document(b).Close)

    check_failure(FAILED, 'Failed to open XML document in Lexara', client.open, os.path.join(work, 'missing.xml'))

    # Add: an XML document holding "Root", modified; other kinds make nothing.
    added = str(docs.Add(1, timeout=1000))
    check(str(docs.Item(0, signature='v')), added, 'Add lists the new document first')
    check(str(client.document(added).get_Title()).endswith(' *'), True, 'a new document is modified')
    check('<Root' in xml_of(client, added), True, 'the new document holds Root')
    for kind in (0, 2, 3, 5, 6, 7, 99):
        check(str(docs.Add(kind)), NOTHING, f'Add({kind})')
    # A schema that is not there is named, and leaves no empty window.
    count = int(docs.get_Count())
    check(str(docs.NewXMLFromXSD(os.path.join(work, 'missing.xsd'), timeout=1000)), NOTHING, 'NewXMLFromXSD, no file')
    check(int(docs.get_Count()), count, 'Count after NewXMLFromXSD of no file')
    sample = str(docs.NewXMLFromXSD(os.path.join(data, 'order.xsd'), timeout=1000))
    check(str(docs.Item(0, signature='v')), sample, 'NewXMLFromXSD lists the new document first')
    check('<order' in xml_of(client, sample), True, 'a sample of the schema')

    docs.CloseAll(timeout=1000)
    left = [str(client.document(p).get_Title()) for p in docs.get__NewEnum()]
    check(left, [], 'documents left after CloseAll')


def document(bus, data, work):
    client = Client(bus)
    path = client.open(os.path.join(data, 'a.xml'))
    doc = client.document(path)
    check(int(doc.get_Type()), 1, 'Type')
    check(str(doc.get_Path()), os.path.join(data, 'a.xml'), 'Path')
    check(str(doc.get_Title()), 'a.xml', 'Title')
    doc.put_Title('Renamed')
    check(str(doc.get_Title()), 'Renamed', 'Title after put')
    check(str(doc.get_Application()), client.app_path, 'Application')
    check('<a>' in xml_of(client, path), True, 'XMLDOMDocument')
    # 3 is the schema tab; the DTD tab is reached with 4 only; others are ignored.
    for value, expected in ((1, 1), (3, 3), (4, 4), (0, 0), (7, 0), (-1, 0)):
        doc.put_ActiveView(value)
        check(int(doc.get_ActiveView()), expected, f'ActiveView after put {value}')
    doc.Maximize()
    doc.Restore()

    # Tabs: any value but 0 shows, get answers -1 or 0; the DTDView object is tab 4.
    for name, interface in (('TreeView', 'ITreeView'), ('SourceView', 'ISourceView'), ('Preview', 'IPreview'),
                            ('DTDView', 'IDTDView')):
        view_path = str(getattr(doc, 'get_' + name)())
        check(view_path, path + '/' + name, f'{name} path')
        view = client.object(view_path, interface)
        for value, expected in ((0, 0), (1, -1), (0, 0), (-1, -1)):
            view.put_Visible(dbus.Int16(value))
            check(int(view.get_Visible()), expected, f'{name}.Visible after put {value}')
        view.Refresh()
    source = client.object(doc.get_SourceView(), 'ISourceView')
    for line, column in ((0, 5), (-3, 0), (2, 1), (1000, 0)):
        source.HighlightError(line, column)

    saved = os.path.join(work, 'elsewhere.xml')
    doc.put_Path(saved)
    check(str(doc.get_Path()), saved, 'Path after put')
    check(str(doc.get_Title()), 'elsewhere.xml', 'Title follows the path')
    locked = os.path.join(work, 'locked', 'x.xml')
    doc.put_Path(locked)
    check(str(doc.get_Path()), locked, 'Path into a folder without permission')
    doc.Close()


def grid_rows(bus, data, work):
    client = Client(bus)
    doc = client.document(client.open(os.path.join(data, 'attributes.xml')))
    # The user selects the element in the tree.
    pause()
    items = client.object(client.object(doc.get_ListView(), 'IListView').get_ListItems(), 'IListItems')
    check(str(items.Add()), NOTHING, 'Add')
    count = int(items.get_Count())
    check(int(items.get_Count()), count, 'Count read twice')
    rows = [client.object(items.Item(i, signature='v'), 'IListItem') for i in range(count)]
    names = [str(row.get_Name()) for row in rows]
    values = [str(row.get_Value()) for row in rows]
    # The grid's last row first: the trailing empty row, then the attributes from the last.
    check(names, ['', 'second', 'first'], 'row names')
    check(values, ['', '2', '1'], 'row values')
    check_failure(INVALID_ARGS, 'Invalid index', items.Item, count, signature='v')

    rows[1].put_Name('changed')
    rows[1].put_Value('v')
    check((str(rows[1].get_Name()), str(rows[1].get_Value())), ('changed', 'v'), 'the copy that was set')
    again = client.object(items.Item(1, signature='v'), 'IListItem')
    check(str(again.get_Name()), 'second', 'a new read has the grid row')
    check(len(items.get__NewEnum()), count, '_NewEnum')
    doc.Close()


def dom_edit(bus, data, work):
    client = Client(bus)
    doc_path = client.open(os.path.join(data, 'catalog.xml'))
    doc = client.document(doc_path)
    dom_path = str(doc.get_XMLDOMDocument())
    check(dom_path, doc_path + '/XMLDOMDocument', 'XMLDOMDocument path')
    dom = client.object(dom_path, 'IXMLDOMDocument')
    as_node = client.node(dom_path)
    check((str(as_node.get_nodeName()), int(as_node.get_nodeType())), ('#document', 9), 'the document node')
    root = str(dom.get_documentElement())
    check((str(client.node(root).get_nodeName()), int(client.node(root).get_nodeType())), ('c:catalog', 1),
          'documentElement')
    # Prefixes resolve through the document's own declarations.
    books = [str(p) for p in as_node.selectNodes('//c:book')]
    check(len(books), 2, 'selectNodes')
    check(str(as_node.selectSingleNode('/c:catalog/c:book[1]')), books[0], 'one node, one object')
    check(str(as_node.selectSingleNode('//c:nothing')), NOTHING, 'selectSingleNode without a match')
    title2 = str(client.node(books[1]).selectSingleNode('c:title'))
    check(str(client.node(title2).get_text()), 'Second', 'text')
    check(str(client.document(doc_path).get_Title()).endswith(' *'), False, 'unchanged before the edits')

    book1, book2 = (client.node(p, 'IXMLDOMElement') for p in books)
    book1.setAttribute('id', '1st', signature='sv')
    book1.setAttribute('lang', 'en', signature='sv')
    check(str(book1.getAttribute('id')), '1st', 'getAttribute')
    check(list(book1.getAttribute('none')), [], 'getAttribute of a missing attribute is null')
    book2.removeAttribute('id')
    client.node(title2).put_text('Zweite')
    note = str(dom.createElement('note'))
    client.node(note).put_text('added & more')
    check(str(client.node(root).appendChild(dbus.ObjectPath(note))), note, 'appendChild answers the child')
    title1 = str(client.node(books[0]).selectSingleNode('c:title'))
    check(str(client.node(books[0]).removeChild(dbus.ObjectPath(title1))), title1, 'removeChild answers the child')
    # A removed node lives on outside the document.
    client.node(title1).put_text('gone')
    # A node let go of gets a new object when it is reached again.
    client.release(note)
    check(str(client.node(root).selectSingleNode('note')) != note, True, 'a new object for a released node')
    check(str(client.document(doc_path).get_Title()).endswith(' *'), True, 'modified by the edits')

    expected = ('<?xml version="1.0" encoding="UTF-8"?>\n<c:catalog xmlns:c="urn:example:catalog">'
                '<c:book id="1st" lang="en"/><c:book><c:title>Zweite</c:title></c:book>'
                '<note>added &amp; more</note></c:catalog>\n')
    check(str(as_node.get_xml()), expected, 'xml')
    saved = os.path.join(work, 'catalog-saved.xml')
    dom.save(saved)
    with open(saved, encoding='utf-8') as file:
        check(file.read(), expected, 'the saved file')
    # The views show the edits (the tree, and the source once its tab is shown).
    pause()

    # Text typed in the source tab stays: it goes into the DOM before a change.
    doc.put_ActiveView(1)
    pause()
    client.node(str(dom.get_documentElement()), 'IXMLDOMElement').setAttribute('n', 2, signature='sv')
    check('<note>typed</note>' in str(as_node.get_xml()) and 'n="2"' in str(as_node.get_xml()), True,
          'typed text and the change after it: ' + str(as_node.get_xml()))
    pause()
    doc.put_ActiveView(0)

    # Refused: the document stays as it was.
    root = str(dom.get_documentElement())
    before = str(as_node.get_xml())
    # Under a file, not a folder: refused whoever runs the test.
    unwritable = os.path.join(saved, 'x.xml')
    other_dom = client.document(client.open(os.path.join(data, 'a.xml'))).get_XMLDOMDocument()
    other_root = client.object(other_dom, 'IXMLDOMDocument').get_documentElement()
    for what, name, call in (('save to a relative path', INVALID_ARGS, lambda: dom.save('relative.xml')),
                             ('save where no file can be', FAILED, lambda: dom.save(unwritable)),
                             ('loadXML of a broken text', FAILED, lambda: dom.loadXML('<broken>')),
                             ('an invalid XPath', FAILED, lambda: as_node.selectNodes('//[')),
                             ('a document as a child', INVALID_ARGS,
                              lambda: client.node(root).appendChild(dbus.ObjectPath(doc_path))),
                             ('a node of another document', INVALID_ARGS, lambda: client.node(root).appendChild(other_root)),
                             ('another document\'s DOM', INVALID_ARGS, lambda: client.node(root).removeChild(other_dom)),
                             ('a second document element', FAILED,
                              lambda: as_node.appendChild(dom.createElement('second-root')))):
        check(failure(call)[0], name, what)
    check(str(as_node.get_xml()), before, 'the document after the refused calls')
    with open(saved, encoding='utf-8') as file:
        check(file.read(), expected, 'the file a refused save did not touch')
    # A pipe is no file to save into: refused with the reason, and still a pipe afterwards.
    pipe = os.path.join(work, 'pipe.xml')
    os.mkfifo(pipe)
    check(failure(dom.save, pipe), (FAILED, 'The file "%s" cannot be saved: it is a named pipe, not a regular file'
                                     % pipe), 'save into a named pipe')
    check(stat.S_ISFIFO(os.stat(pipe).st_mode), True, 'the pipe is left as it was')
    check(failure(dom.loadXML, '<broken>')[1].startswith('Error'), True, 'the parser says why')

    # A new content: the old nodes are gone with the old tree.
    check(int(dom.loadXML('<fresh a="1"/>')), -1, 'loadXML')
    check(str(client.node(str(dom.get_documentElement())).get_nodeName()), 'fresh', 'the new document element')
    check_failure(FAILED, 'The node is no longer part of the document', client.node(root).get_nodeName)

    # Nested deeper than a reader goes: the save is refused, saying how deep and where, and writes nothing.
    check(int(dom.loadXML('<a>' * 257 + '</a>' * 257)), -1, 'loadXML of 257 levels')
    innermost = str(as_node.selectSingleNode('//a[not(a)]'))
    client.node(innermost).appendChild(dom.createElement('b'))
    too_deep = os.path.join(work, 'too-deep.xml')
    name, message = failure(dom.save, too_deep)
    check((name, 'the element /a/a/a/a/a/a/\u2026/a/a/a/a/a/b is nested 258 deep' in message), (FAILED, True),
          'save of 258 levels: ' + message)
    check(os.path.exists(too_deep), False, 'nothing written by the refused save')
    doc.Close()
    check_failure(FAILED, 'Invalid XML Document', as_node.get_xml)


def dom_namespaces(bus, data, work):
    client = Client(bus)
    doc_path = client.open(os.path.join(data, 'drawing.svg'))
    dom_path = str(client.document(doc_path).get_XMLDOMDocument())
    dom = client.object(dom_path, 'IXMLDOMDocument')
    as_node = client.node(dom_path)
    root = client.node(str(dom.get_documentElement()))
    title = str(as_node.selectSingleNode('//*[local-name()="title"]'))
    keys = client.node(str(as_node.selectSingleNode('//*[@id="keys"]')))
    svg = 'http://www.w3.org/2000/svg'

    # Made in the document's namespace, with a text, before the title and last in a group.
    desc = str(dom.createNode(dbus.Int32(1), 'desc', svg, signature='vss'))
    check(int(client.node(desc).get_nodeType()), 1, 'createNode makes an element')
    client.node(desc).appendChild(dom.createTextNode('Keys & pens'))
    check(str(root.insertBefore(dbus.ObjectPath(desc), dbus.ObjectPath(title))), desc, 'insertBefore answers the child')
    rect = str(dom.createNode('element', 'rect', svg, signature='vss'))
    # Not yet in the document: the prefix is the one the element declares, else the document element.
    rect_element = client.node(rect, 'IXMLDOMElement')
    rect_element.setAttribute('xlink:href', '#pen', signature='sv')
    rect_element.setAttribute('xmlns:k', 'urn:k', signature='sv')
    rect_element.setAttribute('k:size', 'big', signature='sv')
    keys.insertBefore(dbus.ObjectPath(rect), dbus.ObjectPath(NOTHING))
    root.appendChild(dom.createElement('xlink:use'))
    check(str(client.node(as_node.selectSingleNode('//*[local-name()="use"]')).get_nodeName()), 'xlink:use',
          'a prefixed element')
    expected = ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10"><desc>Keys &amp; pens</desc>'
                '<title>Tablet</title><g id="keys"><rect xlink:href="#pen" xmlns:k="urn:k" k:size="big"/></g><xlink:use/>'
                '</svg>\n')
    check(str(as_node.get_xml()), expected, 'the new nodes in their namespaces')

    # Refused at the call: a prefix nothing declares, text XML cannot hold, a name beyond the
    # parser's limit (ten million characters once crashed the editor at the document's close).
    title_element = client.node(title, 'IXMLDOMElement')
    for what, name, text, call in (
            ('an undeclared prefix', FAILED, 'The prefix "y" is not declared here', lambda: dom.createElement('y:d')),
            ('an undeclared prefix without a namespace URI', FAILED, 'The prefix "y" is not declared here',
             lambda: dom.createNode(dbus.Int32(1), 'y:d', '', signature='vss')),
            ('an undeclared attribute prefix', FAILED, 'The prefix "y" is not declared here',
             lambda: title_element.setAttribute('y:a', 'v', signature='sv')),
            ('an undeclared prefix of a new attribute', FAILED, 'The prefix "y" is not declared here',
             lambda: dom.createNode('attribute', 'y:a', '', signature='vss')),
            ('a control character in a text', FAILED, 'U+0001', lambda: client.node(title).put_text('a\x01')),
            ('a form feed in an attribute', FAILED, 'U+000C',
             lambda: title_element.setAttribute('n', 'x\x0cy', signature='sv')),
            ('a control character in a text node', FAILED, 'U+001F', lambda: dom.createTextNode('\x1f')),
            ('a prefix undeclared', FAILED, 'cannot stand for no namespace',
             lambda: client.node(str(dom.get_documentElement()), 'IXMLDOMElement').setAttribute(
                 'xmlns:xlink', '', signature='sv')),
            ('an entity nothing declares', FAILED, 'The entity "nbsp" is not declared',
             lambda: dom.createNode('entityreference', 'nbsp', '', signature='vss')),
            ('no node type', INVALID_ARGS, 'A node type', lambda: dom.createNode('bogus', 'x', '', signature='vss')),
            ('not a name', FAILED, 'is not a valid XML name', lambda: dom.createElement('1bad')),
            ('a name of ten million characters', FAILED, 'is too long', lambda: dom.createElement('a' * 10485760))):
        error, message = failure(call)
        check((error, text in message), (name, True), f'{what}: {message[:300]}')
    check(str(as_node.get_xml()), expected, 'the document after the refused calls')

    # What the DOM saves, the parser reads back.
    saved = os.path.join(work, 'drawing-saved.svg')
    dom.save(saved)
    linted = subprocess.run(['xmllint', '--noout', saved], capture_output=True, text=True)
    check((linted.returncode, linted.stderr), (0, ''), 'xmllint on the saved file')
    check(int(dom.loadXML(expected.split('\n', 1)[1])), -1, 'loadXML of the DOM\'s own text')
    # Without a document element there is no XML document to write.
    as_node.removeChild(dom.get_documentElement())
    check_failure(FAILED, f'The document has no document element: "{saved}" is not saved', dom.save, saved)
    client.document(doc_path).Close()
    check(int(client.documents().get_Count()), 0, 'Count after the close')


def big_message(bus, data, work):
    client = Client(bus)
    dom = client.object(client.document(client.open(os.path.join(data, 'a.xml'))).get_XMLDOMDocument(),
                        'IXMLDOMDocument')
    # Past the 63 MiB the bus library holds unread before it stops reading the connection.
    text = '<' + 'a' * (65 << 20)
    for _ in range(2):
        check(failure(dom.loadXML, text, timeout=NO_TIMEOUT)[0], FAILED, 'loadXML of a name too long')
        check(str(client.app.get_Title()).startswith('Lexara'), True, 'the bus answers after the big message')
    client.documents().CloseAll(timeout=1000)


def view_switches(bus, data, work):
    client = Client(bus)
    doc = client.document(client.open(os.path.join(data, 'a.xml')))
    for _ in range(3):
        for view in (1, 0):
            doc.put_ActiveView(view)
            check(int(doc.get_ActiveView()), view, f'ActiveView right after put {view}')
    # A tab that cannot be shown, or left, fails the put with the reason; no question waits.
    source = client.object(doc.get_SourceView(), 'ISourceView')
    source.put_Visible(dbus.Int16(0))
    check_failure(FAILED, 'The view 1 is hidden', doc.put_ActiveView, 1)
    source.put_Visible(dbus.Int16(-1))
    doc.put_ActiveView(1)
    # The user leaves the text broken.
    pause()
    name, text = failure(doc.put_ActiveView, 0)
    check((name, 'Line' in text), (FAILED, True), 'leaving a text that does not parse: ' + text)
    check(int(doc.get_ActiveView()), 1, 'ActiveView after the refused put')
    # The user mends it.
    pause()
    doc.put_ActiveView(0)
    check(int(doc.get_ActiveView()), 0, 'ActiveView once the text parses')
    doc.Close()


def open_named_dtd(bus, data, work):
    client = Client(bus)
    client.open(os.path.join(data, 'note.xml'))
    # The document's DTD opens in a window of its own.
    pause()
    opened = client.document(client.open(os.path.join(data, 'note.dtd')))
    check((str(opened.get_Path()), int(opened.get_Type())), (os.path.join(data, 'note.dtd'), 1),
          'the DTD in an XML document window')
    check(int(client.documents().get_Count()), 2, 'Count')
    client.documents().CloseAll(timeout=1000)


def huge_geometry(bus, data, work):
    client = Client(bus)
    # Each is cut to the screen; the window shows at once.
    for place in ((0, 0, 40000, 40000), (0, 0, 2**31 - 1, 2**31 - 1), (-2**31, -2**31, -7, 0),
                  (2**31 - 1, 5, 300, 200)):
        client.app.SetWindowPosition(*place)
        check(int(client.app.get_Visible()), -1, f'Visible after SetWindowPosition{place}')
        pause()


def exit_after_import(bus, data, work):
    client = Client(bus)
    client.app.put_Visible(dbus.Int16(-1))
    client.documents().Add(1, timeout=1000)
    books = dbus.Dictionary({'Driver': 'QSQLITE', 'Database': os.path.join(work, 'books.db')}, signature='sv')
    # The user cancels the wizard.
    client.app.ImportDatabase(1, books, timeout=NO_TIMEOUT)
    # The user opens the import wizard again, and leaves it open.
    pause()
    client.app.Exit()
    pause()


def exit_during_long_work(bus, data, work):
    client = Client(bus)
    client.app.put_Visible(dbus.Int16(-1))
    client.documents().Add(1, timeout=1000)
    # The editor is busy with long work.
    pause()
    client.app.Exit()
    pause()


def panes(bus, data, work):
    client = Client(bus)
    folder = client.object(client.app.get_ProjectFolder(), 'IProjectFolder')
    folder.put_RootPath(work + '\\')
    check(str(folder.get_RootPath()), work, 'RootPath without the trailing separator')
    folder.AddFileItem('/nowhere/at/all.xml')
    bar = client.object(client.app.get_DTDElementBar(), 'IDTDElementBar')
    for pane in (folder, bar):
        for value, expected in ((-1, -1), (1, 0), (-1, -1), (0, 0)):
            pane.put_Visible(dbus.Int16(value))
            check(int(pane.get_Visible()), expected, f'{pane.object_path} Visible after put {value}')


def import_database(bus, data, work):
    client = Client(bus)
    for start, description in ((-1, {'Driver': 'QSQLITE'}), (1, {}), (0, {})):
        check_failure(FAILED, 'Invalid input', client.app.ImportDatabase, start, dbus.Dictionary(description, signature='sv'))
    # A description that opens nothing: the main frame says so, the call succeeds.
    for description in ({'Driver': 'Nothing'}, {'Driver': 'QSQLITE', 'Database': os.path.join(work, 'none.db'),
                                                'Password': 'secret-password'}):
        client.app.ImportDatabase(1, dbus.Dictionary(description, signature='sv'), timeout=1000)


def user_closes_held_document(bus, data, work):
    client = Client(bus)
    path = client.open(os.path.join(data, 'a.xml'))
    tree = client.object(client.document(path).get_TreeView(), 'ITreeView')
    count = int(client.documents().get_Count())
    pause()
    for call in (client.document(path).get_Title, client.document(path).get_XMLDOMDocument, tree.get_Visible,
                 client.document(path).Maximize):
        check_failure(FAILED, 'Invalid XML Document', call)
    check(int(client.documents().get_Count()), count - 1, 'Count after the user closed it')


def release(bus, data, work):
    client = Client(bus)
    docs_path = str(client.app.get_Documents())
    doc = client.open(os.path.join(data, 'a.xml'))
    active = str(client.documents().get_ActiveDocument())
    client.release(active)
    check(failure(client.document(active).get_Title)[0], 'org.freedesktop.DBus.Error.UnknownObject', 'released object')
    client.release(client.app_path)
    # Documents is still held, so its Application stays.
    check(str(client.object(docs_path, 'IDocuments').get_Application()), client.app_path, 'Application kept by a child')
    client.document(doc).Close()
    for path in (client.app_path, doc, docs_path):
        client.release(path)
    check(failure(client.app.get_Title)[0], 'org.freedesktop.DBus.Error.UnknownObject', 'released Application')


def start_rebuild(client, doc):
    dom = client.object(doc.get_XMLDOMDocument(), 'IXMLDOMDocument')
    # Big enough that building its tree turns the event loop more than once.
    dom.loadXML('<r>' + '<a/>' * 200000 + '</r>')
    # The call that starts the rebuild: this client stops waiting, the editor goes on.
    try:
        client.app.get_Title(timeout=0.05)
    except dbus.DBusException:
        pass


def close_during_rebuild(bus, data, work):
    client = Client(bus)
    doc = client.document(client.open(os.path.join(data, 'a.xml')))
    start_rebuild(client, doc)
    # Comes while the tree is being built: answered once it is built.
    doc.Close(timeout=NO_TIMEOUT)
    check(str(client.app.get_Title()).startswith('Lexara'), True, 'the editor after the close')
    check(int(client.documents().get_Count()), 0, 'Count after the close')


def leave_during_rebuild(bus, data, work):
    client = Client(bus)
    start_rebuild(client, client.document(client.open(os.path.join(data, 'a.xml'))))
    # Leaves while the call it started still runs: its objects go once that has ended.


def disconnect_mid_sequence(bus, data, work):
    client = Client(bus)
    client.open(os.path.join(data, 'a.xml'))
    client.documents().get__NewEnum()
    # Leaves without a Release: the editor drops what this connection held.


def user_closes_window(bus, data, work):
    client = Client(bus)
    docs = client.documents()
    added = str(docs.Add(1, timeout=1000))
    opened = client.open(os.path.join(data, 'a.xml'))
    # The user cancels a close, then closes for good while this client holds its objects.
    pause()
    pause()
    # Hidden, the program still serves: its documents stay open.
    check(int(client.app.get_Visible()), 0, 'Visible after the close')
    check(int(docs.get_Count()), 2, 'Count after the close')
    check(str(client.document(opened).get_Path()), os.path.join(data, 'a.xml'), 'a document after the close')
    client.document(added).get_Title()


def exit_menu(bus, data, work):
    client = Client(bus)
    client.app.put_Visible(dbus.Int16(-1))
    client.app.ReplaceExitMenu('Back to work')
    client.app.ReplaceExitMenu('Hide Lexara')
    pause()
    client.app.Exit()


def introspection(bus, data, work):
    client = Client(bus)
    text = str(dbus.Interface(bus.get_object('Lexara.Application', client.app_path, introspect=False),
                              'org.freedesktop.DBus.Introspectable').Introspect())
    for expected in ('interface name="Lexara.Auto.IApplication"', 'interface name="Lexara.Auto._IApplicationEvents"',
                     'interface name="Lexara.Auto.IUnknown"', 'name="Lexara.Auto.DispId"', '<node name="Documents"/>',
                     '{42E2F230-4E57-11D5-8951-00902788B7F5}'):
        check(expected in text, True, f'Introspect holds {expected}')


if __name__ == '__main__':
    scenario, data_folder, work_folder = sys.argv[1:4]
    connection = dbus.SessionBus()
    try:
        globals()[scenario](connection, data_folder, work_folder)
    except (AssertionError, dbus.DBusException) as error:
        traceback.print_exc()
        print(f'{scenario}: {error}', file=sys.stderr)
        sys.exit(1)
