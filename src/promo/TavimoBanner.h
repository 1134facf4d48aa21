#pragma once
// The banner strip of the promotion client: the steps that build the three-icon strip and the
// carousel (its state is in TavimoBannerState.h). The host uses Tavimo::show and hide.

// The strip's own steps; Tavimo's banner calls run them on the banner part of its state.
class TavimoBanner {
public:
    TavimoBanner() = delete;

private:
    friend class Tavimo;
    static void cleanIcons();
    static void clean();
    static void constructV1();
    static void constructV2();
    static void setThumbDimentions();
    static void buildBanner();
};
