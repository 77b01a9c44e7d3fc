#include "SmallPwm.h"

#include "NumberText.h"

std::uint16_t SmallPwm::FrequencyValue(const QString& text)
{
    return std::uint16_t(NumberText::leadingInt(text) & 0xFFFF);
}
