#pragma once

#include "plugins/module.h"
#include "plugins/title_generator.h"

// The pictures of one title clip, drawn at the project's size.
class SQTitleModule : public SQModule {
public:
    SQTitleModule();

    // The name is only the module's own: the library is always the title generator.
    bool open(const std::string& file) override;
    bool initialize() override;

    // A damaged block counts as a new title.
    void setSettings(const Bytes& block) override;

    // An animated title keeps its number of frames.
    bool canResize() const override;
    void setProjectFormat(const SQProjectSettings& settings) override;
    void getFrame(std::uint32_t ms, SQImage& image, SQScratch& scratch) override;
    int frameWidth() const override;
    int frameHeight() const override;
    void postProcessFrame(SQImage& image) override;

private:
    bool isStatic() const { return !clipTitle.options.animated; }
    void setLengths();
    void draw(std::uint32_t ms, SQImage& target);

    SQTitleGenerator generator;
    SQTitle clipTitle;
    SQTitle drawnTitle; // as the generator left it after the last frame
};
