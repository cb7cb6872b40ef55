#pragma once
// Connects the front end at start-up, before the application launches: the logo scene as the
// first scene, and the front end's screens for the session controller, the room layer, the
// session state and the web service.
void installFrontEnd();
