#pragma once
// The parental task: a small sum a grown-up solves by picking one of six answers.
#include <memory>

#include "privacy/TavEf.h"

class TavParentsTask : public TavEf {
public:
    TavParentsTask();
    ~TavParentsTask() override;

    int state = -1;
    int result = 0;
    int errorK = 0;
    int errorMax = 2;
    std::shared_ptr<rt::MovieClip> mc;

    void setVersion(int v);
    [[nodiscard]] int version() const { return _version; }
    void genTask_v1();
    void genTask_v2();
    // An answer pressed (the number on answer button n).
    void answer(int n);

    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavParentsTask"; }

private:
    void generate();
    void fillButtons(int base, int span);
    void hndBtn(rt::MouseEvent& e);
    [[nodiscard]] static double random();

    int _version = 1;
    int _answers[6] = {};
};
