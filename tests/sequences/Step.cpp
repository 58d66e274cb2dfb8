/*
 * Carries a step's actions to the model or the bench, and checks that a bench step drove only
 * declared controls. With a null bench the helpers touch at most the model; otherwise they hand
 * the call to the bench. Drives objects fill the registry, the first check turns it into a set of
 * keys, and later checks reuse that set.
 */
#include "Step.h"

#include <QPushButton>

#include <set>

namespace sorvana::sequences {

std::vector<std::pair<std::string, DrivenControls>>& controlRegistry()
{
    // Built on first use, so a Drives object in any source file can register during static
    // initialisation, whatever the order.
    static std::vector<std::pair<std::string, DrivenControls>> registry;
    return registry;
}

const std::set<QString>& declaredControls(Bench& bench)
{
    // By key: the same in every run of the program.
    static std::set<QString> declared;
    if (declared.empty())
        for (const auto& [command, controls] : controlRegistry())
            for (QObject* o : controls(bench))
                declared.insert(controlKey(o));
    return declared;
}

void Step::checkDeclared(Bench& bench)
{
    const std::set<QString>& declared = declaredControls(bench);
    for (const QString& key : bench.drivenThisStep) {
        if (declared.count(key) == 0)
            RC_FAIL("the step drove " + key.toStdString() + ", which no command declares it drives");
        Bench::everDriven().insert(key);
    }
    // Emptied so that the next check sees only its own step's controls.
    bench.drivenThisStep.clear();
}

void cycles(Model& m, Bench* b, int n)
{
    if (b != nullptr) {
        b->cycle(n);
        return;
    }
    for (int i = 0; i < n; ++i)
        m.tick();
}

void endGuide(Bench* b, QWidget* window, bool closeBox)
{
    if (b == nullptr)
        return;
    if (closeBox)
        window->close();
    else
        b->click(b->find<QPushButton>(window, "Ende"));
    b->quiet();
}

void activate(Model& m, Bench* b, Window w)
{
    if (b != nullptr)
        b->activate(w);
    else
        m.activate(w);
}

std::size_t recordedSteps(Bench* b) { return b != nullptr ? b->stepsRecorded() : 0; }

void commit(Model& m, Bench* b, const Model::Outcome& o, std::size_t before)
{
    if (b != nullptr)
        b->commit(o, before);
    else
        m.commit(o);
}

// Right only while both enums number the axes alike.
AxisId programAxis(Axis a) { return static_cast<AxisId>(a); }

// `units` of 10^-places as typed: "-12,345".
QString typedText(long long units, int places) { return model::fixedText(Q::scaled(units, places), places); }

}  // namespace sorvana::sequences
