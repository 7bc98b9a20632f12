/*
 * Supplies the starting values of clip records and copies records to and from byte blocks,
 * checking the length before it reads. A title block is the fixed options record, then the text,
 * then spare bytes.
 */
#include "core/clip_records.h"

namespace {

constexpr std::size_t titleBlockSpare = 100;

// Empty text counts as 2, so titleTextWord gives 4 for it and 7 for "Hello".
std::size_t storedLength(const std::string& titleText)
{
    return titleText.empty() ? 2 : titleText.size();
}

} // namespace

SQOverlaySettings unsetOverlaySettings()
{
    SQOverlaySettings settings;
    // Four bytes of 0xFF read as -1, so every number in the record equals notSet.
    std::ranges::fill(writableBytesOf(settings), 0xFF);
    return settings;
}

SQOverlaySettings defaultOverlaySettings(SQColor background)
{
    // Fields not named below start at zero, so there is no transparency and both fades are 0.
    SQOverlaySettings settings{};
    settings.keyMode = SQOverlaySettings::colorKey;
    settings.keyRed = background.red;
    settings.keyGreen = background.green;
    settings.keyBlue = background.blue;
    settings.keyAlpha = 255;
    settings.tolerance = 100;
    settings.fadeDuration = 1000;
    return settings;
}

std::optional<SQTransitionGUI> readTransitionRecord(const Bytes& block)
{
    if (block.size() < SQ_TRANSITION_STORED_SIZE)
        return std::nullopt;
    // Cleared first, so a field beyond the stored size would read as zero.
    SQTransitionGUI record{};
    std::memcpy(&record, block.data(), SQ_TRANSITION_STORED_SIZE);
    return record;
}

void writeTransitionRecord(Bytes& block, const SQTransitionGUI& record)
{
    // Only ever grows the block; cutting it to the record's size would lose the custom data.
    block.resize(std::max<std::size_t>(block.size(), SQ_TRANSITION_STORED_SIZE));
    std::memcpy(block.data(), &record, SQ_TRANSITION_STORED_SIZE);
}

SQTitle defaultTitle(int pictureWidth, int pictureHeight)
{
    SQTitleOptions options{};
    std::strcpy(options.fontName, "Times New Roman");
    options.pointSize = 30;
    options.fontStyle = SQ_FONT_BOLD;
    options.alignment = SQ_ALIGN_CENTRE;
    options.colorB = {255, 255, 255};
    options.reserved84 = 255;
    options.animated = 1;
    options.fromListA = options.fromListB = options.toListB = SQ_PLACE_CENTRE;
    options.toListA = SQ_PLACE_BEFORE;
    options.antiAlias = 8;
    options.pictureWidth = pictureWidth;
    options.pictureHeight = pictureHeight;
    return {options, " "};
}

std::optional<SQTitle> readTitleBlock(const Bytes& block)
{
    // A block of exactly the stored size is refused too, as it has no room for even the
    // terminator.
    if (block.size() <= SQ_TITLE_STORED_SIZE)
        return std::nullopt;
    const auto text = block.begin() + SQ_TITLE_STORED_SIZE;
    const auto terminator = std::find(text, block.end(), 0);
    // Without this check the text would take in everything up to the block's end.
    if (terminator == block.end())
        return std::nullopt;
    SQTitle title{{}, std::string(text, terminator)};
    std::memcpy(&title.options, block.data(), SQ_TITLE_STORED_SIZE);
    return title;
}

std::int32_t titleTextWord(const std::string& text)
{
    return static_cast<std::int32_t>(storedLength(text) + 2);
}

Bytes makeTitleBlock(const SQTitle& title)
{
    // Works on a copy, so the caller's title keeps its own text field.
    SQTitleOptions options = title.options;
    options.text = titleTextWord(title.text);
    // The spare bytes behind the text supply the zero that readTitleBlock looks for, as the copy
    // below brings no terminator.
    Bytes block(SQ_TITLE_STORED_SIZE + storedLength(title.text) + titleBlockSpare);
    std::memcpy(block.data(), &options, SQ_TITLE_STORED_SIZE);
    std::ranges::copy(title.text, block.begin() + SQ_TITLE_STORED_SIZE);
    return block;
}
