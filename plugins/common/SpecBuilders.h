/*
 * Declares the button sets and builder helpers that let the view tables create captions and
 * register, command and editor specs in one call each.
 */
#pragma once

#include "ViewSpec.h"

#include <QString>
#include <initializer_list>
#include <vector>

// Small helpers that keep the view tables short.
namespace templatea {

using Captions = std::vector<QString>;

// The button set for registers that are read and written but have no sequence button.
constexpr unsigned kReadWrite = ReadButton | WriteButton;
constexpr unsigned kReadWriteSeq = ReadButton | WriteButton | SeqButton;

// "prefix<first>" .. "prefix<first+count-1>", each followed by `suffix`.
Captions Numbered(const QString& prefix, int count, int first = 0, const QString& suffix = QString());
Captions Texts(std::initializer_list<const char*> texts);
Captions operator+(Captions a, const Captions& b);

// seqName defaults to empty, for registers that have no sequence step.
RegisterSpec Register(const QString& key, const QString& title, int readByte, int writeByte, Captions captions,
                      unsigned buttons, const QString& seqName = QString());
CommandSpec Command(const QString& group, const QString& caption, const QString& key, Words words,
                    const QString& seqName = QString(), SeqWord seq = {});
EditorSpec Radios(const QString& key, const QString& title, int lsb, int width, std::vector<Choice> choices);

} // namespace templatea
