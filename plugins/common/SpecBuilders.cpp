/*
 * Implements the shorthand builders that fill caption lists and the register, command and
 * radio-editor specs of the view tables, copying each argument into its matching field.
 */
#include "SpecBuilders.h"

namespace templatea {

Captions Numbered(const QString& prefix, int count, int first, const QString& suffix)
{
    Captions out;
    // Example: prefix "FTRIM ", count 5 and first 0 give "FTRIM 0" to "FTRIM 4"; a count of zero
    // or less gives an empty list.
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + QString::number(first + i) + suffix);
    return out;
}

Captions Texts(std::initializer_list<const char*> texts)
{
    Captions out;
    // Each text is read as Latin-1.
    for (const char* t : texts)
        out.push_back(QString::fromLatin1(t));
    return out;
}

// Takes `a` by value and appends `b`, so a chain such as Numbered(...) + Texts(...) builds one
// list in cell order.
Captions operator+(Captions a, const Captions& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

RegisterSpec Register(const QString& key, const QString& title, int readByte, int writeByte, Captions captions,
                      unsigned buttons, const QString& seqName)
{
    RegisterSpec r;
    r.key = key;
    r.title = title;
    r.readByte = readByte;
    r.writeByte = writeByte;
    r.captions = std::move(captions);
    r.buttons = buttons;
    r.seqName = seqName;
    return r;
}

CommandSpec Command(const QString& group, const QString& caption, const QString& key, Words words,
                    const QString& seqName, SeqWord seq)
{
    CommandSpec c;
    c.group = group;
    c.caption = caption;
    c.key = key;
    c.words = std::move(words);
    c.seqName = seqName;
    c.seq = seq;
    return c;
}

// Sets the radio kind; lsb and width mark the register bits that the choices' values fill.
EditorSpec Radios(const QString& key, const QString& title, int lsb, int width, std::vector<Choice> choices)
{
    EditorSpec e;
    e.kind = EditorSpec::Kind::Radio;
    e.key = key;
    e.title = title;
    e.lsb = lsb;
    e.width = width;
    e.choices = std::move(choices);
    return e;
}

} // namespace templatea
