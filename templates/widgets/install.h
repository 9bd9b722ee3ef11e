#pragma once
namespace velmora {
class Host;
class TemplatePanel;
// Creates this subsystem's windows (the Dialog assistant, "Nová šablona" and
// the template editor), hands the assistant to the template panel and
// attaches "NewSabl" and "EditSabl".
void installTemplates(Host &host, TemplatePanel &panel);
} // namespace velmora
